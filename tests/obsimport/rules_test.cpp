// The unit and rounding rules at their exact halves, and the code tables.
#include "obsimport/report/rules.h"

#include <gtest/gtest.h>

#include <string>

#include "obsimport/report/decimal.h"

namespace obsimport {
namespace {

// Parses text that a case expects to be a valid number. An EXPECT does not stop the test, so a
// failed parse is reported with its text and the caller carries on.
Decimal number(const std::string& text) {
  const auto d = parseDecimal(text);
  EXPECT_TRUE(d.has_value()) << text;
  // ASSERT_TRUE cannot be used in a function that returns a value, so an empty result is replaced
  // by a default Decimal instead of being dereferenced.
  return d.value_or(Decimal{});
}

// Blanks around the number and a leading sign are accepted, but a blank after the sign, an
// exponent, a comma or a point without digits on both sides makes the parse return nothing.
TEST(DecimalTest, ReadsOnlySignDigitsAndADecimalPart) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t mantissa;
    // The value is mantissa / 10^scale. Trailing zeros count, so -3.50 is -350 with scale 2. Of
    // the fifteen decimals in the last case eleven are kept, giving scale 11.
    int scale;
  } cases[] = {
      {"12", true, 12, 0},  {" -3.50 ", true, -350, 2},
      {"+0.5", true, 5, 1}, {"007", true, 7, 0},
      {"", false, 0, 0},    {"VRB", false, 0, 0},
      {"1e3", false, 0, 0}, {".5", false, 0, 0},
      {"5.", false, 0, 0},  {"1,5", false, 0, 0},
      {"- 1", false, 0, 0}, {"1.123456789012345", true, 112345678901, 11},
  };
  for (const Case& c : cases) {
    const auto d = parseDecimal(c.text);
    // This has to be an ASSERT: it ends the test on a mismatch, so d holds a value wherever it is
    // dereferenced below.
    ASSERT_EQ(d.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(d->mantissa, c.mantissa) << c.text;
    EXPECT_EQ(d->scale, c.scale) << c.text;
  }
  // A number flagged huge is still a successful parse. The conversions must turn it down
  // themselves, as the 99999999 knots case below expects.
  EXPECT_TRUE(number("123456789").huge);
  EXPECT_TRUE(number("-99999999.5").huge);
  EXPECT_TRUE(number("-99999999.5").negative());
}

// The upper limit applies to the rounded speed: 999.49 knots becomes 999, while 999.5 would become
// 1000 and gives no value. A negative speed gives none either, however small, but -0 counts as
// zero.
TEST(RulesTest, WindSpeedRoundsHalfUpAtTheExactHalves) {
  struct Case {
    const char* value;
    SpeedUnit unit;
    std::optional<int> knots;
  } cases[] = {
      // m/s / 0.51444: 0.5 knot is 0.25722 m/s, 1.5 knots 0.77166 m/s
      {"0.25721", SpeedUnit::MetresPerSecond, 0},
      {"0.25722", SpeedUnit::MetresPerSecond, 1},
      {"0.77165", SpeedUnit::MetresPerSecond, 1},
      {"0.77166", SpeedUnit::MetresPerSecond, 2},
      {"0.2", SpeedUnit::MetresPerSecond, 0},
      {"0.3", SpeedUnit::MetresPerSecond, 1},
      {"513.92", SpeedUnit::MetresPerSecond, 999},
      {"514.18277", SpeedUnit::MetresPerSecond, 999},
      {"514.18278", SpeedUnit::MetresPerSecond, std::nullopt},
      // mph / 1.15078: half a knot is 0.57539 mph
      {"0.57538", SpeedUnit::MilesPerHour, 0},
      {"0.57539", SpeedUnit::MilesPerHour, 1},
      {"10.35702", SpeedUnit::MilesPerHour, 9},
      {"1048.36", SpeedUnit::MilesPerHour, 911},
      // km/h / 1.852: half a knot is 0.926 km/h
      {"0.925", SpeedUnit::KilometresPerHour, 0},
      {"0.926", SpeedUnit::KilometresPerHour, 1},
      {"2.777", SpeedUnit::KilometresPerHour, 1},
      {"2.778", SpeedUnit::KilometresPerHour, 2},
      {"4.49", SpeedUnit::Knots, 4},
      {"4.5", SpeedUnit::Knots, 5},
      {"999.49", SpeedUnit::Knots, 999},
      {"999.5", SpeedUnit::Knots, std::nullopt},
      {"-0.1", SpeedUnit::Knots, std::nullopt},
      {"-0", SpeedUnit::Knots, 0},
      {"99999999", SpeedUnit::Knots, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(knotsFrom(number(c.value), c.unit), c.knots) << c.value;
  // tenths of m/s, as the ISD gives them: 13 tenths is 2.527 knots
  EXPECT_EQ(knotsFrom(Decimal{13, 1, false}, SpeedUnit::MetresPerSecond), 3);
  // 513.9 / 0.51444 is 998.95, which rounds to 999.
  EXPECT_EQ(knotsFrom(Decimal{5139, 1, false}, SpeedUnit::MetresPerSecond), 999);
  // 514.2 / 0.51444 is 999.53, which would round to 1000. This is the first whole tenth past the
  // limit.
  EXPECT_EQ(knotsFrom(Decimal{5142, 1, false}, SpeedUnit::MetresPerSecond), std::nullopt);
}

// Degrees are rounded half up to tens, and a result of 0 becomes 36, because direction 0 marks a
// calm in setWind. The range is checked on the degrees before rounding: 360.01 would round to 36
// and -0.5 to 0, yet both are refused.
TEST(RulesTest, DirectionInTensOfDegrees) {
  struct Case {
    const char* degrees;
    std::optional<int> code;
  } cases[] = {{"0", 36},
               {"4", 36},
               {"4.99", 36},
               {"5", 1},
               {"14.9", 1},
               {"15", 2},
               {"354", 35},
               {"355", 36},
               {"360", 36},
               {"360.01", std::nullopt},
               {"-1", std::nullopt},
               {"-0.5", std::nullopt},
               {"250", 25},
               {"999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(directionCode(number(c.degrees)), c.code) << c.degrees;
}

// A speed of zero overrides whatever direction is given, even a missing one. With any other speed,
// or none, the direction is stored as passed.
TEST(RulesTest, SetWindMakesEveryZeroSpeedACalm) {
  HourFields f;
  setWind(f, 25, 0);
  EXPECT_EQ(f.windDirection, 0);
  EXPECT_EQ(f.windSpeed, 0);
  setWind(f, std::nullopt, 0);
  EXPECT_EQ(f.windDirection, 0);
  // The same HourFields is reused, so both zeros left by the calm must be overwritten: the
  // direction by 25, the speed by nothing.
  setWind(f, 25, std::nullopt);
  EXPECT_EQ(f.windDirection, 25);
  EXPECT_EQ(f.windSpeed, std::nullopt);
  // A missing direction must clear the 25 stored by the call before.
  setWind(f, std::nullopt, 7);
  EXPECT_EQ(f.windDirection, std::nullopt);
}

// Halves move away from zero on both sides: -17.5 C is 0.5 F and gives 1, -22.5 C is -8.5 F and
// gives -9. The rounded result must lie from -99 to 999, so -99.49 F is kept as -99 and -99.5 F
// has no value.
TEST(RulesTest, TemperatureRoundsHalfAwayFromZero) {
  struct Case {
    const char* value;
    TemperatureUnit unit;
    std::optional<int> fahrenheit;
  } cases[] = {
      // (9 t + 1600) / 50 on tenths: 0.5 F steps at 5/18 C
      {"22.2", TemperatureUnit::Celsius, 72},
      {"-15", TemperatureUnit::Celsius, 5},
      {"-17.5", TemperatureUnit::Celsius, 1},
      {"-17.8", TemperatureUnit::Celsius, 0},
      {"-18.1", TemperatureUnit::Celsius, -1},
      {"-17.7", TemperatureUnit::Celsius, 0},
      {"-20.5", TemperatureUnit::Celsius, -5},
      {"-20.8", TemperatureUnit::Celsius, -5},
      {"-21.0", TemperatureUnit::Celsius, -6},
      {"0.25", TemperatureUnit::Celsius, 32},
      {"-72.5", TemperatureUnit::Celsius, -99},
      {"-73.1", TemperatureUnit::Celsius, std::nullopt},
      {"-2.5", TemperatureUnit::Celsius, 28},
      {"-22.5", TemperatureUnit::Celsius, -9},
      {"0.5", TemperatureUnit::Fahrenheit, 1},
      {"-0.5", TemperatureUnit::Fahrenheit, -1},
      {"0.49", TemperatureUnit::Fahrenheit, 0},
      {"-0.49", TemperatureUnit::Fahrenheit, 0},
      {"39.02", TemperatureUnit::Fahrenheit, 39},
      {"-99.5", TemperatureUnit::Fahrenheit, std::nullopt},
      {"-99.49", TemperatureUnit::Fahrenheit, -99},
      {"999.49", TemperatureUnit::Fahrenheit, 999},
      {"999.5", TemperatureUnit::Fahrenheit, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fahrenheitFrom(number(c.value), c.unit), c.fahrenheit) << c.value;
}

// 45.72 m is exactly 150 feet, or 1.5 hundreds, and gives 2. As with the wind speed, the limit of
// 999 applies after rounding, so 99949 feet passes and 99950 does not.
TEST(RulesTest, CeilingInHundredsOfFeetRoundsHalfUp) {
  struct Case {
    const char* value;
    LengthUnit unit;
    std::optional<int> hundreds;  // nullopt: missing
  } cases[] = {
      // metres * 100 / 3048: half a hundred feet is 15.24 m
      {"15.23", LengthUnit::Metres, 0},
      {"15.24", LengthUnit::Metres, 1},
      {"45.72", LengthUnit::Metres, 2},
      {"1370", LengthUnit::Metres, 45},
      {"7620", LengthUnit::Metres, 250},
      {"30464.75", LengthUnit::Metres, 999},
      {"30464.76", LengthUnit::Metres, std::nullopt},
      {"-1", LengthUnit::Metres, std::nullopt},
      {"49.9", LengthUnit::Feet, 0},
      {"50", LengthUnit::Feet, 1},
      {"149", LengthUnit::Feet, 1},
      {"150", LengthUnit::Feet, 2},
      {"99949", LengthUnit::Feet, 999},
      {"99950", LengthUnit::Feet, std::nullopt},
  };
  for (const Case& c : cases) {
    const Ceiling got = ceilingFrom(number(c.value), c.unit);
    // A height must match in both kind and number; for a missing ceiling only the kind is
    // compared. The parentheses around the braced Ceiling keep its comma from splitting the
    // macro's arguments.
    if (c.hundreds)
      EXPECT_EQ(got, (Ceiling{Ceiling::Height, *c.hundreds})) << c.value;
    else
      EXPECT_EQ(got.kind, Ceiling::Missing) << c.value;
  }
}

TEST(RulesTest, CoverCodes) {
  // The index is the okta code. The table is not a plain scaling: codes 8 and 9 both give 10
  // tenths.
  const std::optional<int> tenths[] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 10};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(tenthsFromOktas(code), tenths[code]) << code;
  for (int code : {-1, 10, 11, 99}) EXPECT_EQ(tenthsFromOktas(code), std::nullopt) << code;
  // The index is the summation state. States 6 and 7 have no okta code, and state 5 gives 9, which
  // tenthsFromOktas turns into 10 tenths.
  const std::optional<int> oktas[] = {0, 2, 4, 7, 8, 9, std::nullopt, std::nullopt};
  for (int state = 0; state <= 7; ++state)
    EXPECT_EQ(oktasFromSummation(state), oktas[state]) << state;

  EXPECT_EQ(tenthsFrom(number("10"), CoverUnit::Tenths), 10);
  EXPECT_EQ(tenthsFrom(number("0"), CoverUnit::Tenths), 0);
  // A decimal part is accepted only when it is zero. Cover is a code, so 7.5 is refused where a
  // speed would be rounded.
  EXPECT_EQ(tenthsFrom(number("7.0"), CoverUnit::Tenths), 7);
  EXPECT_EQ(tenthsFrom(number("7.5"), CoverUnit::Tenths), std::nullopt);
  EXPECT_EQ(tenthsFrom(number("11"), CoverUnit::Tenths), std::nullopt);
  EXPECT_EQ(tenthsFrom(number("-1"), CoverUnit::Tenths), std::nullopt);
  // Oktas follow the same table as tenthsFromOktas, so 6 gives 8. The valid range depends on the
  // unit: 10 is the highest value in tenths but lies beyond the last okta code, 9.
  EXPECT_EQ(tenthsFrom(number("6"), CoverUnit::Oktas), 8);
  EXPECT_EQ(tenthsFrom(number("10"), CoverUnit::Oktas), std::nullopt);
}

}  // namespace
}  // namespace obsimport
