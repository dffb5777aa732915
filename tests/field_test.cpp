#include "recio/field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "recio/errors.h"

namespace recio {

// Readable names for failures.
void PrintTo(ErrorCode code, std::ostream* os) {
  if (code == ErrorCode::None) {
    *os << "no error";
  } else {
    *os << "F" << static_cast<int>(code);
  }
}

namespace {

constexpr ErrorCode OK = ErrorCode::None;

// --------------------------------------------------- taking a numeric field

struct TakeCase {
  const char* rest;
  int width;
  const char* text;
  std::size_t consumed;
};

void PrintTo(const TakeCase& c, std::ostream* os) {
  *os << "width " << c.width << " on \"" << c.rest << "\"";
}

class TakeNumericFieldTest : public testing::TestWithParam<TakeCase> {};

TEST_P(TakeNumericFieldTest, TakesField) {
  const TakeCase& c = GetParam();
  const TakenField taken = takeNumericField(c.rest, c.width);
  EXPECT_EQ(taken.text, c.text) << "width " << c.width << " on \"" << c.rest << "\"";
  EXPECT_EQ(taken.consumed, c.consumed) << "width " << c.width << " on \"" << c.rest << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TakeNumericFieldTest,
    testing::Values(TakeCase{"  123", 5, "  123", 5}, TakeCase{"12345,88,1", 5, "12345", 5},
                    // A comma ends the field and is consumed with it.
                    TakeCase{"1,2,3", 5, "1", 2}, TakeCase{"88,1", 2, "88", 2},
                    TakeCase{"8,1", 2, "8", 2},
                    // A comma in the first column: an empty field.
                    TakeCase{",88,1", 2, "", 1}, TakeCase{",", 1, "", 1},
                    // A comma past the field's width belongs to the next field.
                    TakeCase{"12,3", 1, "1", 1},
                    // The end of the record ends the field.
                    TakeCase{"8", 2, "8", 1}, TakeCase{"", 3, "", 0}, TakeCase{" 1", 1, " ", 1},
                    TakeCase{"12", 1, "1", 1}, TakeCase{"abc", 0, "", 0},
                    // Blanks and tabs stay in the text; the converters drop them.
                    TakeCase{"\t5 ,x", 4, "\t5 ", 4}, TakeCase{" \t ", 5, " \t ", 3}));

// ------------------------------------------------------ integer conversion

struct IntegerCase {
  const char* text;
  std::int32_t value;
  ErrorCode error;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\"";
}

class IntegerFieldTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerFieldTest, Converts) {
  const IntegerCase& c = GetParam();
  const IntegerResult r = parseIntegerField(c.text);
  EXPECT_EQ(r.error, c.error) << "\"" << c.text << "\"";
  if (c.error == OK) {
    EXPECT_EQ(r.value, c.value) << "\"" << c.text << "\"";
  }
}

constexpr ErrorCode F6100 = ErrorCode::IntegerOverflow;
constexpr ErrorCode F6101 = ErrorCode::InvalidInteger;
constexpr ErrorCode F6302 = ErrorCode::MultipleRadix;
constexpr ErrorCode F6303 = ErrorCode::IllegalRadix;

INSTANTIATE_TEST_SUITE_P(
    Decimal, IntegerFieldTest,
    testing::Values(
        // A blank is never a zero.
        IntegerCase{"  123", 123, OK}, IntegerCase{"1 2 3", 123, OK}, IntegerCase{"123  ", 123, OK},
        IntegerCase{"     ", 0, OK}, IntegerCase{" -12 ", -12, OK}, IntegerCase{"8 ", 8, OK},
        IntegerCase{" ", 0, OK}, IntegerCase{"", 0, OK}, IntegerCase{"\t7\t", 7, OK},
        IntegerCase{"- 4 2", -42, OK}, IntegerCase{"+17", 17, OK},
        IntegerCase{"0000000000000000000042", 42, OK}, IntegerCase{"-0", 0, OK},
        // A sign alone is zero.
        IntegerCase{"+", 0, OK}, IntegerCase{"-", 0, OK}, IntegerCase{" - ", 0, OK},
        // Nothing but one leading sign and digits.
        IntegerCase{"3.", 0, F6101}, IntegerCase{"ABC", 0, F6101}, IntegerCase{"+-1", 0, F6101},
        IntegerCase{"--1", 0, F6101}, IntegerCase{"1-", 0, F6101}, IntegerCase{"1+2", 0, F6101},
        IntegerCase{"1e2", 0, F6101}, IntegerCase{"12X", 0, F6101}, IntegerCase{"1,2", 0, F6101},
        IntegerCase{"0x1F", 0, F6101}, IntegerCase{"A#1", 0, F6101},
        // 32 bits, and the form is checked before the magnitude.
        IntegerCase{"2147483647", 2147483647, OK}, IntegerCase{"-2147483647", -2147483647, OK},
        IntegerCase{"2147483648", 0, F6100}, IntegerCase{"-2147483648", 0, F6100},
        IntegerCase{"4294967296", 0, F6100}, IntegerCase{"99999999999999999999999", 0, F6100},
        IntegerCase{"99999999999999999999999X", 0, F6101}));

INSTANTIATE_TEST_SUITE_P(
    Based, IntegerFieldTest,
    testing::Values(IntegerCase{"2#101", 5, OK}, IntegerCase{"-2#101", -5, OK},
                    IntegerCase{"+2#11", 3, OK}, IntegerCase{"8#777", 511, OK},
                    IntegerCase{"10#9", 9, OK}, IntegerCase{"36#Zz", 1295, OK},
                    IntegerCase{"36#zZ", 1295, OK}, IntegerCase{"00016#F", 15, OK},
                    // An empty base is sixteen; letters of either case.
                    IntegerCase{"#FF", 255, OK}, IntegerCase{"#ff", 255, OK},
                    IntegerCase{"-#10", -16, OK}, IntegerCase{"1 6 # f f", 255, OK},
                    // No digits after the base: zero, like an empty field.
                    IntegerCase{"#", 0, OK}, IntegerCase{"3#", 0, OK},
                    // A digit not below the base.
                    IntegerCase{"2#2", 0, F6101}, IntegerCase{"8#8", 0, F6101},
                    IntegerCase{"16#G", 0, F6101}, IntegerCase{"36#{", 0, F6101},
                    IntegerCase{"16#-1", 0, F6101}, IntegerCase{"2#1.0", 0, F6101},
                    // The base must be 2 to 36.
                    IntegerCase{"1#0", 0, F6303}, IntegerCase{"0#1", 0, F6303},
                    IntegerCase{"37#1", 0, F6303}, IntegerCase{"99999999999#1", 0, F6303},
                    // One radix only.
                    IntegerCase{"2#1#0", 0, F6302}, IntegerCase{"##1", 0, F6302},
                    IntegerCase{"16#F#", 0, F6302},
                    // The same 32-bit limit.
                    IntegerCase{"16#7fffffff", 2147483647, OK},
                    IntegerCase{"16#80000000", 0, F6100}, IntegerCase{"-16#80000000", 0, F6100},
                    IntegerCase{"2#1111111111111111111111111111111", 2147483647, OK},
                    IntegerCase{"2#10000000000000000000000000000000", 0, F6100}));

// --------------------------------------------------------- real conversion

struct RealCase {
  const char* text;
  int decimals;
  float value;
  ErrorCode error;
};

void PrintTo(const RealCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\" with " << c.decimals << " decimals";
}

class RealFieldTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealFieldTest, Converts) {
  const RealCase& c = GetParam();
  const RealResult r = parseRealField(c.text, c.decimals);
  EXPECT_EQ(r.error, c.error) << "\"" << c.text << "\" with " << c.decimals << " decimals";
  if (c.error == OK) {
    EXPECT_EQ(r.value, c.value) << "\"" << c.text << "\" with " << c.decimals << " decimals";
  }
}

constexpr ErrorCode F6102 = ErrorCode::RealIndefinite;
constexpr ErrorCode F6103 = ErrorCode::InvalidReal;
constexpr ErrorCode F6104 = ErrorCode::RealOverflow;
constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P(
    Plain, RealFieldTest,
    testing::Values(RealCase{"   15", 0, 15.0f, OK}, RealCase{"  1.5", 0, 1.5f, OK},
                    RealCase{"  3.0", 0, 3.0f, OK}, RealCase{"-1.5", 0, -1.5f, OK},
                    RealCase{"+2.25", 0, 2.25f, OK}, RealCase{"1 . 5", 0, 1.5f, OK},
                    RealCase{"\t-\t0.5", 0, -0.5f, OK}, RealCase{".5", 0, 0.5f, OK},
                    RealCase{"5.", 0, 5.0f, OK}, RealCase{"000.125", 0, 0.125f, OK},
                    RealCase{"0.1", 0, 0.1f, OK}, RealCase{"16777217", 0, 16777216.0f, OK},
                    RealCase{"16777219", 0, 16777220.0f, OK},
                    // Nothing but blanks, or a lone sign: zero.
                    RealCase{"", 0, 0.0f, OK}, RealCase{"     ", 0, 0.0f, OK},
                    RealCase{"-", 0, 0.0f, OK}, RealCase{" + ", 0, 0.0f, OK},
                    RealCase{"-0.000", 0, 0.0f, OK},
                    // Without a point the last d digits are decimals; a point overrides.
                    RealCase{"12345", 2, 123.45f, OK}, RealCase{"12345", 0, 12345.0f, OK},
                    RealCase{"-5", 1, -0.5f, OK}, RealCase{"5", 3, 0.005f, OK},
                    RealCase{" 1 2", 1, 1.2f, OK}, RealCase{"1.5", 2, 1.5f, OK},
                    RealCase{"15E1", 1, 15.0f, OK}, RealCase{"15+1", 2, 1.5f, OK}));

INSTANTIATE_TEST_SUITE_P(
    Exponent, RealFieldTest,
    testing::Values(RealCase{"1.5E1", 0, 15.0f, OK}, RealCase{"15E-1", 0, 1.5f, OK},
                    RealCase{"1.5+1", 0, 15.0f, OK}, RealCase{"1.5+2", 0, 150.0f, OK},
                    RealCase{"-1.5+2", 0, -150.0f, OK}, RealCase{"1.5-2", 0, 0.015f, OK},
                    RealCase{"1.5e1", 0, 15.0f, OK}, RealCase{"1.5D1", 0, 15.0f, OK},
                    RealCase{"1.5d1", 0, 15.0f, OK}, RealCase{"1.5E+1", 0, 15.0f, OK},
                    RealCase{"1.5E-1", 0, 0.15f, OK}, RealCase{"1.5D-01", 0, 0.15f, OK},
                    RealCase{"1 . 5 E - 1", 0, 0.15f, OK}, RealCase{".5E1", 0, 5.0f, OK},
                    RealCase{"5.E-1", 0, 0.5f, OK}, RealCase{"0.0000001E45", 0, 1e38f, OK},
                    RealCase{"0E99999", 0, 0.0f, OK},
                    // An exponent needs digits.
                    RealCase{"1.5E", 0, 0.0f, F6103}, RealCase{"1.5E+", 0, 0.0f, F6103},
                    RealCase{"1.5D-", 0, 0.0f, F6103}, RealCase{"1.5+", 0, 0.0f, F6103},
                    RealCase{"1.5-", 0, 0.0f, F6103}, RealCase{"E", 0, 0.0f, F6103},
                    RealCase{".E", 0, 0.0f, F6103}, RealCase{"-E", 0, 0.0f, F6103},
                    // Nothing may follow the exponent.
                    RealCase{"1.5E1.0", 0, 0.0f, F6103}, RealCase{"1.5E1E1", 0, 0.0f, F6103},
                    RealCase{"1.5E+-1", 0, 0.0f, F6103}, RealCase{"1.5EE1", 0, 0.0f, F6103},
                    RealCase{"1.5E1X", 0, 0.0f, F6103}, RealCase{"1.5+1-1", 0, 0.0f, F6103}));

INSTANTIATE_TEST_SUITE_P(
    Malformed, RealFieldTest,
    testing::Values(RealCase{"ABC", 0, 0.0f, F6103}, RealCase{"1X", 0, 0.0f, F6103},
                    RealCase{"X1", 0, 0.0f, F6103}, RealCase{"1,5", 0, 0.0f, F6103},
                    RealCase{"#10", 0, 0.0f, F6103}, RealCase{"1.5#", 0, 0.0f, F6103},
                    // A second point after a digit is something left over ...
                    RealCase{"1.2.3", 0, 0.0f, F6103}, RealCase{"1..", 0, 0.0f, F6103},
                    RealCase{".5.", 0, 0.0f, F6103}, RealCase{"0..", 0, 0.0f, F6103},
                    // A point or an exponent needs a digit in the mantissa.
                    RealCase{".", 0, 0.0f, F6103}, RealCase{"-.", 0, 0.0f, F6103},
                    RealCase{"+ .", 0, 0.0f, F6103}, RealCase{"E5", 0, 0.0f, F6103},
                    RealCase{"D1", 0, 0.0f, F6103}, RealCase{".E5", 0, 0.0f, F6103},
                    RealCase{"-E5", 0, 0.0f, F6103}, RealCase{"++1", 0, 0.0f, F6103},
                    RealCase{"-+1", 0, 0.0f, F6103},
                    // ... but before any digit the value is indefinite.
                    RealCase{"..", 0, 0.0f, F6102}, RealCase{"..5", 0, 0.0f, F6102},
                    RealCase{"-..5", 0, 0.0f, F6102}, RealCase{" . . ", 0, 0.0f, F6102},
                    RealCase{"..E", 0, 0.0f, F6102}));

INSTANTIATE_TEST_SUITE_P(
    Range, RealFieldTest,
    testing::Values(RealCase{"1E99", 0, 0.0f, F6104}, RealCase{"-1E99", 0, 0.0f, F6104},
                    RealCase{"1E39", 0, 0.0f, F6104}, RealCase{"1E400", 0, 0.0f, F6104},
                    RealCase{"100000000000000000000000000000000000000000", 0, 0.0f, F6104},
                    RealCase{"1E99999999999999999999", 0, 0.0f, F6104},
                    RealCase{"1E38", 0, 1e38f, OK}, RealCase{"3.4028235E38", 0, FLOAT_MAX, OK},
                    RealCase{"-3.4028235E38", 0, -FLOAT_MAX, OK},
                    // Halfway between the largest real and the next power of two is the
                    // first value that overflows.
                    RealCase{"3.40282356E38", 0, FLOAT_MAX, OK},
                    RealCase{"3.40282357E38", 0, 0.0f, F6104},
                    RealCase{"-3.40282357E38", 0, 0.0f, F6104},
                    RealCase{"340282356779733661637539395458142568448", 0, 0.0f, F6104},
                    // Near that point the double decides: the first rounds to the double
                    // below the halfway point, the second to the halfway point itself.
                    RealCase{"340282356779733630000000000000000000000", 0, FLOAT_MAX, OK},
                    RealCase{"340282356779733650000000000000000000000", 0, 0.0f, F6104},
                    // Too small: zero, with no error.
                    RealCase{"1E-50", 0, 0.0f, OK}, RealCase{"-1E-50", 0, 0.0f, OK},
                    RealCase{"1E-99999999999999999999", 0, 0.0f, OK},
                    RealCase{"1E-45", 0, std::numeric_limits<float>::denorm_min(), OK},
                    RealCase{"1.17549435E-38", 0, std::numeric_limits<float>::min(), OK},
                    // Formed in double precision, then rounded once more: just above the
                    // midpoint of two reals, the double is the midpoint itself, which
                    // rounds to the even one.
                    RealCase{"1.00000005960464477539062500001", 0, 1.0f, OK},
                    RealCase{"1.0000000596046448", 0, 1.0f, OK},
                    RealCase{"1.0000000596046449", 0, 1.00000012f, OK}));

TEST(RealFieldTest, ManyDigits) {
  // More digits than any record holds still convert correctly.
  const std::string zeros(900, '0');
  EXPECT_EQ(parseRealField("1" + zeros + ".5E-900", 0).value, 1.0f);
  EXPECT_EQ(parseRealField("0." + zeros + "15E901", 0).value, 1.5f);
  EXPECT_EQ(parseRealField(std::string(1000, '9') + "E-1000", 0).value, 1.0f);
  EXPECT_EQ(parseRealField("2" + zeros, 900).value, 2.0f);
  EXPECT_EQ(parseRealField("1" + zeros, 0).error, F6104);
  const RealResult tiny = parseRealField("." + zeros + "1", 0);
  EXPECT_EQ(tiny.error, OK);
  EXPECT_EQ(tiny.value, 0.0f);
}

// ----------------------------------------------------------- text fields

struct TextCase {
  const char* rest;
  int width;
  int length;  // of the target
  const char* stored;
  std::size_t consumed;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << "A" << c.width << " into " << c.length << " characters on \"" << c.rest << "\"";
}

class TextFieldTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFieldTest, Reads) {
  const TextCase& c = GetParam();
  std::string target(static_cast<std::size_t>(c.length), '?');
  EXPECT_EQ(readTextField(c.rest, c.width, target), c.consumed)
      << "A" << c.width << " on \"" << c.rest << "\"";
  EXPECT_EQ(target, c.stored) << "A" << c.width << " on \"" << c.rest << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextFieldTest,
    testing::Values(TextCase{"AB", 3, 3, "AB ", 2}, TextCase{"WXYZ", 4, 3, "XYZ", 4},
                    TextCase{"WX", 2, 3, "WX ", 2}, TextCase{"JAN", 3, 3, "JAN", 3},
                    TextCase{"ABCDEF", 3, 3, "ABC", 3}, TextCase{"ABCDE", 4, 2, "CD", 4},
                    // Columns past the end of the record are blanks, on both sides.
                    TextCase{"", 3, 3, "   ", 0}, TextCase{"AB", 4, 2, "  ", 2},
                    TextCase{"ABC", 4, 2, "C ", 3}, TextCase{"A", 2, 4, "A   ", 1},
                    // Blanks, tabs and commas are characters like any other.
                    TextCase{"A,B\t", 4, 4, "A,B\t", 4}, TextCase{" , ", 3, 3, " , ", 3},
                    TextCase{"1,2", 1, 1, "1", 1}, TextCase{"ABC", 0, 2, "  ", 0}));

// ------------------------------------------------------- fields of a record

// Reads integer fields of the given widths one after another from a record.
std::vector<std::int32_t> readIntegers(std::string_view record, std::vector<int> widths) {
  std::vector<std::int32_t> values;
  for (int w : widths) {
    const TakenField taken = takeNumericField(record, w);
    record.remove_prefix(taken.consumed);
    const IntegerResult r = parseIntegerField(taken.text);
    EXPECT_EQ(r.error, OK) << "\"" << taken.text << "\"";
    values.push_back(r.value);
  }
  return values;
}

TEST(RecordFieldsTest, CommasEndIntegerFields) {
  using V = std::vector<std::int32_t>;
  EXPECT_EQ(readIntegers("1,2,3,4,5", {5, 2, 2, 2, 2}), (V{1, 2, 3, 4, 5}));
  // The first field is full before the comma: the next one starts at it.
  EXPECT_EQ(readIntegers("12345,88,1", {5, 2, 2, 2, 2}), (V{12345, 0, 88, 0, 1}));
  // Fixed columns; blanks inside them are ignored.
  EXPECT_EQ(readIntegers("12345 88 1 12 3", {5, 2, 2, 2, 2}), (V{12345, 8, 8, 1, 12}));
  EXPECT_EQ(readIntegers(" 1", {1}), (V{0}));
  EXPECT_EQ(readIntegers("12", {1}), (V{1}));
  EXPECT_EQ(readIntegers("", {1}), (V{0}));
  EXPECT_EQ(readIntegers(",,7", {3, 3, 3}), (V{0, 0, 7}));
}

TEST(RecordFieldsTest, RealFieldsPastTheEndReadZero) {
  std::string_view record = "  1.5  3.0";
  std::vector<float> values;
  for (int i = 0; i < 5; ++i) {
    const TakenField taken = takeNumericField(record, 5);
    record.remove_prefix(taken.consumed);
    const RealResult r = parseRealField(taken.text, 0);
    EXPECT_EQ(r.error, OK);
    values.push_back(r.value);
  }
  EXPECT_EQ(values, (std::vector<float>{1.5f, 3.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(RecordFieldsTest, TextFieldsOneAfterAnother) {
  auto read = [](std::string_view record, std::vector<std::pair<int, int>> fields) {
    std::vector<std::string> out;
    for (auto [w, n] : fields) {
      std::string target(static_cast<std::size_t>(n), '?');
      record.remove_prefix(readTextField(record, w, target));
      out.push_back(target);
    }
    return out;
  };
  using S = std::vector<std::string>;
  EXPECT_EQ(read("1 2", {{1, 1}, {1, 1}, {1, 1}}), (S{"1", " ", "2"}));
  EXPECT_EQ(read("-12", {{1, 1}, {2, 2}}), (S{"-", "12"}));
  EXPECT_EQ(read("10", {{1, 1}, {1, 1}}), (S{"1", "0"}));
  // Seven A4 fields on a line of ten characters.
  std::string joined;
  for (const std::string& s : read("0123456789", std::vector<std::pair<int, int>>(7, {4, 4}))) {
    joined += s;
  }
  EXPECT_EQ(joined, "0123456789" + std::string(18, ' '));
}

}  // namespace
}  // namespace recio
