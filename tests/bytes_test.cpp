// The byte classes and digit values every fast path shares, and their word
// form against the byte form for every byte in every place.
#include "recio/bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

using recio::bytes::allDigitBytes;
using recio::bytes::allDigits;
using recio::bytes::digitValue;
using recio::bytes::isDigit;

static_assert(digitValue('0') == 0 && digitValue('9') == 9 && !isDigit('/') && !isDigit(':'));
static_assert(recio::bytes::digitsValue("0912", 4) == 912);
static_assert(recio::bytes::isBlank('\t') && !recio::bytes::isBlank('0'));

TEST(Bytes, NoByteOutsideTheDigitsIsOne) {
  for (int b = 0; b < 256; ++b) {
    const char c = char(b);
    EXPECT_EQ(isDigit(c), b >= '0' && b <= '9') << b;
    // A byte from 0x80 up is no small digit value, whatever the sign of char.
    if (!isDigit(c)) {
      EXPECT_GE(digitValue(c), 10u) << b;
    }
  }
}

template <class Word>
void expectWordAgreesWithBytes() {
  constexpr std::size_t n = sizeof(Word);
  std::string text(n, '5');
  for (std::size_t at = 0; at < n; ++at) {
    for (int b = 0; b < 256; ++b) {
      std::string t = text;
      t[at] = char(b);
      Word x;
      std::memcpy(&x, t.data(), n);
      ASSERT_EQ(allDigitBytes(x), allDigits(t)) << "byte " << b << " at " << at;
    }
  }
  // Two faults side by side, where a carry could hide one.
  std::mt19937 rng(11);
  static const char kBytes[] = {'0', '9', '/', ':', '\0', '\xff', '\xca', '\x39', ' ', 'j'};
  for (int i = 0; i < 20000; ++i) {
    std::string t(n, '0');
    for (char& c : t) c = kBytes[rng() % sizeof kBytes];
    Word x;
    std::memcpy(&x, t.data(), n);
    ASSERT_EQ(allDigitBytes(x), allDigits(t)) << t;
  }
}

TEST(Bytes, WordTestAgreesWithTheByteTest) {
  expectWordAgreesWithBytes<std::uint64_t>();
  expectWordAgreesWithBytes<std::uint32_t>();
}

}  // namespace
