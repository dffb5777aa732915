#include "recio/edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace recio {
namespace {

// Every editor must write every column of its field, so the fields start
// filled with a character no editor produces.
std::string editedInteger(int width, std::int32_t value, int minDigits) {
  std::string field(static_cast<std::size_t>(width), '?');
  editInteger(field, value, minDigits);
  return field;
}

std::string editedReal(int width, float value, int decimals) {
  std::string field(static_cast<std::size_t>(width), '?');
  editReal(field, value, decimals);
  return field;
}

std::string editedText(int width, std::string_view text) {
  std::string field(static_cast<std::size_t>(width), '?');
  editText(field, text);
  return field;
}

// ---------------------------------------------------------------- integers

struct IntegerCase {
  int width;
  int minDigits;
  std::int32_t value;
  const char* expected;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << "I" << c.width << "." << c.minDigits << " of " << c.value;
}

class IntegerEditTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerEditTest, EditsField) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(editedInteger(c.width, c.value, c.minDigits), c.expected)
      << "I" << c.width << "." << c.minDigits << " of " << c.value;
}

constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerEditTest,
    testing::Values(
        // Iw is Iw.1.
        IntegerCase{5, 1, 123456, "*****"}, IntegerCase{5, 1, -12, "  -12"},
        IntegerCase{5, 1, 0, "    0"}, IntegerCase{2, 1, 100, "**"}, IntegerCase{2, 1, -5, "-5"},
        IntegerCase{4, 1, 8784, "8784"}, IntegerCase{5, 1, 12345, "12345"},
        IntegerCase{5, 1, -1234, "-1234"}, IntegerCase{5, 1, -12345, "*****"},
        IntegerCase{1, 1, 0, "0"}, IntegerCase{1, 1, 9, "9"}, IntegerCase{1, 1, -1, "*"},
        IntegerCase{2, 1, 10, "10"}, IntegerCase{2, 1, -10, "**"},
        // Iw.m: zeros in front up to m digits, the sign before them.
        IntegerCase{2, 2, 5, "05"}, IntegerCase{2, 2, 0, "00"}, IntegerCase{2, 2, -1, "**"},
        IntegerCase{3, 2, -1, "-01"}, IntegerCase{5, 5, 123, "00123"},
        IntegerCase{5, 5, 0, "00000"}, IntegerCase{5, 5, -12, "*****"},
        IntegerCase{6, 3, -7, "  -007"}, IntegerCase{4, 2, 123, " 123"},
        IntegerCase{2, 2, 88, "88"}, IntegerCase{4, 2, 1, "  01"},
        // Zero has no digits of its own: with m = 0 the field is all blanks.
        IntegerCase{3, 0, 0, "   "}, IntegerCase{3, 0, 7, "  7"}, IntegerCase{3, 0, -7, " -7"},
        // The extremes of 32 bits.
        IntegerCase{11, 1, INT_MIN32, "-2147483648"}, IntegerCase{10, 1, INT_MIN32, "**********"},
        IntegerCase{10, 1, INT_MAX32, "2147483647"}, IntegerCase{9, 1, INT_MAX32, "*********"},
        IntegerCase{12, 11, INT_MIN32, "-02147483648"}, IntegerCase{14, 13, -42, "-0000000000042"},
        // A minimum wider than the field.
        IntegerCase{3, 4, 1, "***"}, IntegerCase{0, 1, 5, ""}));

// ------------------------------------------------------------------- reals

struct RealCase {
  int width;
  int decimals;
  float value;
  const char* expected;
};

void PrintTo(const RealCase& c, std::ostream* os) {
  *os << "F" << c.width << "." << c.decimals << " of " << std::hexfloat << c.value;
}

class RealEditTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealEditTest, EditsField) {
  const RealCase& c = GetParam();
  EXPECT_EQ(editedReal(c.width, c.value, c.decimals), c.expected)
      << "F" << c.width << "." << c.decimals << " of " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RealEditTest,
    testing::Values(
        RealCase{7, 6, 0.0123456f, ".012346"}, RealCase{7, 6, 0.25f, ".250000"},
        RealCase{7, 6, 0.0f, ".000000"},
        // 1/128 is stored exactly: a tie, rounded away from zero.
        RealCase{7, 6, 0.0078125f, ".007813"},
        // Stored slightly below 0.0000025.
        RealCase{7, 6, 0.0000025f, ".000002"},
        // Nothing nonzero is shown, so no minus sign.
        RealCase{7, 6, -0.0000001f, ".000000"},
        // Rounds up to 1.000000, which needs eight characters.
        RealCase{7, 6, 0.9999995f, "*******"}, RealCase{7, 6, 1.0f, "*******"},
        RealCase{8, 6, 1.0f, "1.000000"}, RealCase{8, 6, 0.5f, " .500000"},
        RealCase{8, 6, 12.5f, "********"}, RealCase{8, 6, 0.9999995f, "1.000000"},
        RealCase{4, 1, 0.5f, "  .5"}, RealCase{4, 1, 0.04f, "  .0"}, RealCase{4, 1, 0.05f, "  .1"},
        RealCase{4, 1, 1.5f, " 1.5"},
        // Stored 25.549999... and 99.949997...: the stored value decides.
        RealCase{4, 1, 25.55f, "25.5"}, RealCase{4, 1, 99.95f, "99.9"},
        RealCase{4, 1, 99.96f, "****"}, RealCase{4, 1, 100.0f, "****"},
        RealCase{4, 1, -9.5f, "-9.5"}, RealCase{4, 1, -10.0f, "****"},
        RealCase{10, 0, 3.0f, "        3."}, RealCase{10, 0, 0.4f, "        0."},
        RealCase{10, 0, 0.5f, "        1."},
        // F10.0: ties away from zero, negatives, and the seven-digit limit.
        RealCase{10, 0, 2.5f, "        3."}, RealCase{10, 0, -2.5f, "       -3."},
        RealCase{10, 0, -0.4f, "        0."}, RealCase{10, 0, -0.5f, "       -1."},
        RealCase{10, 0, -3.0f, "       -3."}, RealCase{10, 0, 0.0f, "        0."},
        RealCase{10, 0, -0.0f, "        0."}, RealCase{10, 0, 0.04f, "        0."},
        RealCase{10, 0, 9.5f, "       10."}, RealCase{10, 0, 1234567.0f, "  1234567."},
        RealCase{10, 0, 123456789.0f, "123456800."},  // stored 123456792
        RealCase{9, 0, 123456789.0f, "*********"}, RealCase{2, 0, 0.4f, "0."},
        RealCase{1, 0, 0.4f, "*"}, RealCase{3, 0, 999.4f, "***"},
        // Carries through the retained digits and out of the first one.
        RealCase{4, 1, 9.96f, "10.0"}, RealCase{5, 2, 9.996f, "10.00"},
        RealCase{5, 2, 9.995f, " 9.99"},                             // stored 9.99499988...
        RealCase{3, 1, 0.96f, "1.0"}, RealCase{3, 1, 0.95f, " .9"},  // stored 0.94999998...
        RealCase{6, 3, 0.0999996f, "  .100"}, RealCase{6, 1, -99.96f, "-100.0"},
        RealCase{5, 1, -99.96f, "*****"},
        RealCase{6, 2, 0.995f, "  1.00"},  // stored 0.99500000476...
        // Below the last place: zero without a sign, or one unit of it.
        RealCase{6, 2, -0.004f, "   .00"}, RealCase{6, 2, -0.005f, "   .00"},  // 0.00499999...
        RealCase{6, 2, -0.006f, "  -.01"}, RealCase{6, 2, 0.0051f, "   .01"},
        RealCase{10, 3, 1e-30f, "      .000"}, RealCase{10, 3, -1e-30f, "      .000"},
        RealCase{5, 0, 1e-30f, "   0."}, RealCase{5, 0, -1e-30f, "   0."},
        RealCase{7, 6, -0.0f, ".000000"}, RealCase{2, 1, 0.0f, ".0"}, RealCase{1, 1, 0.0f, "*"},
        RealCase{5, 4, 0.00005f, ".0000"},  // stored 0.0000499999987...
        // Short exact values are padded with zeros.
        RealCase{6, 3, 0.0078125f, "  .008"}, RealCase{9, 7, 0.0078125f, " .0078125"},
        RealCase{10, 8, 0.0078125f, " .00781250"}, RealCase{8, 3, -123.4567f, "-123.457"},
        RealCase{6, 2, 2.0f, "  2.00"},
        // At most seven significant digits from the value, then zeros.
        RealCase{12, 10, 1.0f / 3.0f, " .3333333000"}, RealCase{12, 3, 12345.678f, "   12345.680"},
        RealCase{12, 4, 999999.94f, " 999999.9000"},  // stored 999999.9375
        RealCase{12, 1, 8388607.5f, "   8388608.0"},  // a tie at the seventh digit
        RealCase{12, 1, 8388606.5f, "   8388607.0"},  // away from zero, not to even
        RealCase{12, 1, -8388606.5f, "  -8388607.0"}, RealCase{14, 1, 1e10f, " 10000000000.0"},
        RealCase{5, 1, 1e10f, "*****"}, RealCase{10, 0, 16777215.0f, " 16777220."},
        RealCase{40, 0, std::numeric_limits<float>::max(),
                 "340282300000000000000000000000000000000."},
        RealCase{39, 0, std::numeric_limits<float>::max(),
                 "***************************************"},
        RealCase{41, 0, -std::numeric_limits<float>::max(),
                 "-340282300000000000000000000000000000000."},
        RealCase{8, 6, std::numeric_limits<float>::denorm_min(), " .000000"},
        RealCase{12, 3, 0.001f, "        .001"}, RealCase{12, 3, 0.0005f, "        .001"},
        RealCase{12, 3, 0.0004999f, "        .000"}));

// Infinities and NaN have no digits; the field shows asterisks.
TEST(RealEditTest, NonFiniteFillsWithAsterisks) {
  EXPECT_EQ(editedReal(6, std::numeric_limits<float>::infinity(), 2), "******");
  EXPECT_EQ(editedReal(6, -std::numeric_limits<float>::infinity(), 2), "******");
  EXPECT_EQ(editedReal(6, std::numeric_limits<float>::quiet_NaN(), 2), "******");
}

// An independent reference: the exact decimal expansion of the stored value,
// rounded half away from zero at the last shown place or at the seventh
// significant digit, whichever comes first.
struct ExactDecimal {
  std::string digits;  // no leading zeros; empty for zero
  int exponent = 0;    // magnitude is 0.digits times ten to this power
};

ExactDecimal exactDecimal(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::fabs(value));
  const std::uint32_t field = bits >> 23;
  std::uint64_t mantissa = bits & 0x7fffffu;
  int power = -149;  // value = mantissa * 2^power
  if (field != 0) {
    mantissa |= 0x800000u;
    power = static_cast<int>(field) - 150;
  }
  ExactDecimal out;
  if (mantissa == 0) return out;
  // Little-endian limbs of nine decimal digits.
  std::vector<std::uint32_t> limbs{static_cast<std::uint32_t>(mantissa % 1000000000u),
                                   static_cast<std::uint32_t>(mantissa / 1000000000u)};
  auto multiply = [&](std::uint32_t factor, int times) {
    for (int t = 0; t < times; ++t) {
      std::uint64_t carry = 0;
      for (auto& limb : limbs) {
        const std::uint64_t v = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(v % 1000000000u);
        carry = v / 1000000000u;
      }
      while (carry != 0) {
        limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
        carry /= 1000000000u;
      }
    }
  };
  // m * 2^p for p >= 0; m * 5^-p / 10^-p otherwise.
  const int fractionDigits = power < 0 ? -power : 0;
  multiply(power < 0 ? 5u : 2u, power < 0 ? -power : power);
  std::string all;
  for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
    std::string part = std::to_string(*it);
    all += std::string(9 - part.size(), '0') + part;
  }
  const std::size_t first = all.find_first_not_of('0');
  all.erase(0, first);
  out.exponent = static_cast<int>(all.size()) - fractionDigits;
  const std::size_t last = all.find_last_not_of('0');
  all.erase(last + 1);
  out.digits = all;
  return out;
}

std::string referenceReal(int width, float value, int d) {
  const ExactDecimal x = exactDecimal(value);
  const int e = x.digits.empty() ? 0 : x.exponent;
  const int places = std::min(d, 7 - e);  // decimal places rounded to (may be negative)
  const int cut = e + places;             // digits of x.digits kept
  std::string kept;
  for (int i = 0; i < cut; ++i) {
    kept += i < static_cast<int>(x.digits.size()) ? x.digits[static_cast<std::size_t>(i)] : '0';
  }
  const bool up = cut >= 0 && cut < static_cast<int>(x.digits.size()) &&
                  x.digits[static_cast<std::size_t>(cut)] >= '5';
  if (kept.empty()) kept = "0";
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
      kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  // `kept` times ten to the power -places, written with d places.
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  std::string scaled = kept;
  if (places < 0) scaled += std::string(static_cast<std::size_t>(-places), '0');
  const int q = std::max(places, 0);
  if (static_cast<int>(scaled.size()) <= q) {
    scaled.insert(0, static_cast<std::size_t>(q + 1) - scaled.size(), '0');
  }
  std::string whole = scaled.substr(0, scaled.size() - static_cast<std::size_t>(q));
  const std::string fraction = scaled.substr(scaled.size() - static_cast<std::size_t>(q)) +
                               std::string(static_cast<std::size_t>(d - q), '0');
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty() && d == 0) whole = "0";
  std::string text = (value < 0 && !zero ? "-" : "") + whole + "." + fraction;
  if (static_cast<int>(text.size()) > width)
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// The reference itself, on rows whose expected text is known.
TEST(RealEditReference, AgreesWithKnownRows) {
  EXPECT_EQ(referenceReal(7, 0.0078125f, 6), ".007813");
  EXPECT_EQ(referenceReal(4, 25.55f, 1), "25.5");
  EXPECT_EQ(referenceReal(10, 0.5f, 0), "        1.");
  EXPECT_EQ(referenceReal(12, 1.0f / 3.0f, 10), " .3333333000");
  EXPECT_EQ(referenceReal(40, std::numeric_limits<float>::max(), 0),
            "340282300000000000000000000000000000000.");
  EXPECT_EQ(referenceReal(7, -0.0000001f, 6), ".000000");
}

// F7.6 and F8.6 against a fast exact computation: the float is m * 2^-s, so
// the value in millionths is m * 10^6 / 2^s, rounded half away from zero.
std::string referenceMillionths(int width, float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::fabs(value));
  const std::uint32_t field = bits >> 23;
  std::uint64_t mantissa = bits & 0x7fffffu;
  int shift = 149;
  if (field != 0) {
    mantissa |= 0x800000u;
    shift = 150 - static_cast<int>(field);
  }
  const std::uint64_t scaled = mantissa * 1000000u;  // below 2^44
  std::uint64_t n = shift < 64 ? scaled >> shift : 0;
  if (shift - 1 < 64 && ((scaled >> (shift - 1)) & 1u) != 0) ++n;
  std::string text;
  if (n != 0 && value < 0) text += '-';
  if (n >= 1000000u) text += std::to_string(n / 1000000u);
  const std::string fraction = std::to_string(n % 1000000u);
  text += "." + std::string(6 - fraction.size(), '0') + fraction;
  if (static_cast<int>(text.size()) > width)
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

void expectMillionths(float value) {
  for (int width : {7, 8}) {
    ASSERT_EQ(editedReal(width, value, 6), referenceMillionths(width, value))
        << "F" << width << ".6 of " << std::hexfloat << value;
  }
}

TEST(RealEditSweep, SixDecimalsOverEvenlySpreadFloats) {
  // Every 15013th bit pattern from 0 up to 11.0, both signs.
  const std::uint32_t top = std::bit_cast<std::uint32_t>(11.0f);
  for (std::uint32_t bits = 0; bits < top; bits += 15013) {
    const float value = std::bit_cast<float>(bits);
    expectMillionths((bits & 1u) != 0 ? -value : value);
  }
}

TEST(RealEditSweep, SixDecimalsAroundRoundingTies) {
  // The floats nearest to the halfway points k + 0.5 millionths, and their
  // neighbours, below 10.
  for (std::uint32_t k = 0; k < 10000000u; k += 997) {
    const double tie = (static_cast<double>(k) + 0.5) / 1e6;
    const float nearest = static_cast<float>(tie);
    for (float value : {nearest, std::nextafter(nearest, 0.0f), std::nextafter(nearest, 20.0f)}) {
      expectMillionths(value);
      expectMillionths(-value);
    }
  }
  // The halfway points that are stored exactly: odd multiples of 1/128.
  for (int k = 1; k < 1280; k += 2) expectMillionths(static_cast<float>(k) / 128.0f);
}

TEST(RealEditSweep, RandomValuesAndFieldsAgainstExactExpansion) {
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<std::uint32_t> anyBits(0, 0x7f7fffffu);
  std::uniform_int_distribution<int> decimals(0, 12);
  std::uniform_real_distribution<double> magnitude(-12.0, 12.0);
  for (int i = 0; i < 10000; ++i) {
    // Values of every size with few decimals, and values near the shown
    // places with many.
    float value;
    int d;
    if (i % 2 == 0) {
      value = std::bit_cast<float>(anyBits(random));
      d = decimals(random) % 4;
    } else {
      value = static_cast<float>(std::pow(10.0, magnitude(random)));
      d = decimals(random);
    }
    if (i % 3 == 0) value = -value;
    ASSERT_EQ(editedReal(60, value, d), referenceReal(60, value, d))
        << "F60." << d << " of " << std::hexfloat << value;
    // The same text in a field one column too narrow, or just wide enough.
    const std::string wide = editedReal(60, value, d);
    const int length = static_cast<int>(60 - wide.find_first_not_of(' '));
    ASSERT_EQ(editedReal(length, value, d), wide.substr(60 - static_cast<std::size_t>(length)));
    ASSERT_EQ(editedReal(length - 1, value, d),
              std::string(static_cast<std::size_t>(length - 1), '*'));
  }
}

// ------------------------------------------------------------------- texts

struct TextCase {
  int width;
  const char* text;
  const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << "A" << c.width << " of \"" << c.text << "\"";
}

class TextEditTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextEditTest, EditsField) {
  const TextCase& c = GetParam();
  EXPECT_EQ(editedText(c.width, c.text), c.expected) << "A" << c.width << " of " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextEditTest,
    testing::Values(TextCase{3, "JAN", "JAN"},
                    TextCase{28, "STATION 14739 BOSTON 1988 AB", "STATION 14739 BOSTON 1988 AB"},
                    TextCase{4, "AB", "  AB"}, TextCase{2, "ABC", "AB"}, TextCase{1, "XYZ", "X"},
                    TextCase{5, " A ", "   A "}, TextCase{3, "", "   "}, TextCase{0, "AB", ""}));

}  // namespace
}  // namespace recio
