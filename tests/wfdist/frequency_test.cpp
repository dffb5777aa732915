#include "wfdist/frequency.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <random>

namespace {

std::uint32_t bitsOf(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

struct FrequencyCase {
  std::int32_t count;
  std::int32_t observations;
  float expected;
};

TEST(ToFrequency, TableOfQuotients) {
  const FrequencyCase cases[] = {
      {1, 4, 0.25f},
      {1, 3, 1.0f / 3.0f},
      {2, 3, 2.0f / 3.0f},
      {2, 10, 0.2f},
      {7, 7, 1.0f},
      {0, 7, 0.0f},
      {1, 128, 0.0078125f},
      {2147483647, 2147483647, 1.0f},
      {1, 2147483647, 4.656612873077392578125e-10f},  // 2^-31 to float
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bitsOf(wfdist::toFrequency(c.count, c.observations)), bitsOf(c.expected))
        << c.count << " / " << c.observations;
  }
}

TEST(ToFrequency, EmptyWindowGivesZero) {
  EXPECT_EQ(bitsOf(wfdist::toFrequency(0, 0)), bitsOf(0.0f));
  EXPECT_EQ(bitsOf(wfdist::toFrequency(5, 0)), bitsOf(0.0f));
}

// Both integers are exact floats below 2^24, so the float division is the
// correctly rounded quotient.
TEST(ToFrequency, MatchesFloatDivisionForEveryCountUpTo1024) {
  for (std::int32_t d = 1; d <= 1024; ++d) {
    for (std::int32_t c = 0; c <= d; ++c) {
      const float expected = static_cast<float>(c) / static_cast<float>(d);
      ASSERT_EQ(bitsOf(wfdist::toFrequency(c, d)), bitsOf(expected)) << c << " / " << d;
    }
  }
}

// The quotient lies just off a midpoint between two floats; in double it
// rounds onto the midpoint, and the second rounding (ties to even) then goes
// the wrong way. The frequency must be the once-rounded value.
TEST(ToFrequency, RoundsOnceWhereDoubleDivisionRoundsTwice) {
  const std::int32_t count = 985938897;
  const std::int32_t observations = 1362286843;
  const float twice = static_cast<float>(static_cast<double>(count) / observations);
  EXPECT_EQ(bitsOf(twice), bitsOf(0x1.728dccp-1f));
  EXPECT_EQ(bitsOf(wfdist::toFrequency(count, observations)), bitsOf(0x1.728dcep-1f));
  EXPECT_EQ(bitsOf(wfdist::toFrequency(1295671252, 1621498399)), bitsOf(0x1.991e22p-1f));
  EXPECT_EQ(bitsOf(wfdist::toFrequency(1294831607, 1888959307)), bitsOf(0x1.5ef662p-1f));
}

// An extended-precision quotient is within 2^-64 of the true one, closer than
// any 31-bit quotient comes to a float midpoint without being on it, so its
// rounding to float is the single correct rounding.
TEST(ToFrequency, MatchesExtendedPrecisionForLargeCounts) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double has no extended precision here";
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<std::int32_t> any(1, 2147483647);
  for (int i = 0; i < 200000; ++i) {
    const std::int32_t d = any(random);
    const std::int32_t c = std::uniform_int_distribution<std::int32_t>(0, d)(random);
    const float expected =
        static_cast<float>(static_cast<long double>(c) / static_cast<long double>(d));
    ASSERT_EQ(bitsOf(wfdist::toFrequency(c, d)), bitsOf(expected)) << c << " / " << d;
  }
}

}  // namespace
