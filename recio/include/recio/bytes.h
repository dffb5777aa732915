// The byte classes every reader of records tests, stated once: a digit, a
// blank (a blank or a tab, never a zero and never a separator in a numeric
// field), a sign, a line end, and the value of digits. A fast path that
// tests a byte or a word of bytes uses these, so that it and the general
// path agree on what each class holds.
//
//   static_assert(recio::bytes::digitValue('7') == 7);
//   static_assert(!recio::bytes::isDigit(' '));
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace recio::bytes {

// The value of a digit; 10 or more for any other byte (a byte from 0x80 up
// included, whatever the signedness of char).
constexpr unsigned digitValue(char c) {
  return unsigned(static_cast<unsigned char>(c)) - unsigned('0');
}
constexpr bool isDigit(char c) {
  return digitValue(c) < 10;
}
constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
constexpr bool isSign(char c) {
  return c == '+' || c == '-';
}
constexpr bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// The positional value of `width` bytes known to be digits.
constexpr std::int32_t digitsValue(const char* p, std::size_t width) {
  std::int32_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v = v * 10 + std::int32_t(digitValue(p[i]));
  return v;
}

// Whether every byte is a digit (true for an empty text).
constexpr bool allDigits(std::string_view s) {
  for (const char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// The same eight or four bytes at a time, as a word loaded from memory:
// every byte's high nibble is 3, and adding 6 to it leaves it 3 (a carry out
// of a byte only follows a byte that fails already).
template <class Word>
constexpr bool allDigitBytes(Word x) {
  static_assert(sizeof(Word) == 8 || sizeof(Word) == 4);
  constexpr Word ones = Word(0x0101010101010101u);
  constexpr Word high = ones * 0xF0;
  return ((x & high) | (((x + ones * 6) & high) >> 4)) == ones * 0x33;
}

}  // namespace recio::bytes
