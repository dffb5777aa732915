/*
 * Converts the decimals of a report into the whole numbers of a record. Each measurement becomes
 * one integer fraction, with its decimal scale and unit factor multiplied in, and is rounded once
 * at the end, so no error builds up. A value outside its range is dropped, not clamped. Wind goes
 * through setWind, which keeps direction and speed consistent.
 */
#include "obsimport/report/rules.h"

#include <cstdint>

namespace obsimport {

namespace {

// A mantissa of 18 digits times a factor of 100000 no longer fits in 64 bits.
__extension__ typedef __int128 Wide;

Wide powerOfTen(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// n / d rounded half up, for n >= 0 and d > 0; in 64 bits when they fit,
// which is every value of an ISD line.
Wide roundHalfUp(Wide n, Wide d) {
  // Below 2^60, 2n + d stays under 2^63.
  constexpr Wide kNarrow = Wide(1) << 60;
  if (n < kNarrow && d < kNarrow) return std::int64_t(2 * n + d) / std::int64_t(2 * d);
  return (2 * n + d) / (2 * d);
}

// n / d rounded half away from zero, for d > 0.
Wide roundHalfAway(Wide n, Wide d) {
  // Rounding the magnitude makes -2.5 into -3, where half up would give -2.
  return n < 0 ? -roundHalfUp(-n, d) : roundHalfUp(n, d);
}

}  // namespace

std::optional<int> knotsFrom(const Decimal& speed, SpeedUnit unit) {
  if (speed.negative() || speed.huge) return std::nullopt;
  // knots = value / factor, the factor as numerator / denominator
  Wide num = 1, den = 1;
  switch (unit) {
    case SpeedUnit::MetresPerSecond:
      num = 100000;
      den = 51444;
      break;  // / 0.51444
    case SpeedUnit::Knots:
      break;
    case SpeedUnit::MilesPerHour:
      num = 100000;
      den = 115078;
      break;  // / 1.15078
    case SpeedUnit::KilometresPerHour:
      num = 1000;
      den = 1852;
      break;  // / 1.852
  }
  // 10 m/s is 1000000 / 51444 = 19.4, so 19 knots.
  const Wide knots = roundHalfUp(Wide(speed.mantissa) * num, den * powerOfTen(speed.scale));
  if (knots > 999) return std::nullopt;
  return int(knots);
}

std::optional<int> directionCode(const Decimal& degrees) {
  if (degrees.huge || degrees.negative()) return std::nullopt;
  const Wide unit = powerOfTen(degrees.scale);
  const Wide m = degrees.mantissa;
  if (m > 360 * unit) return std::nullopt;
  // Rounds to tens of degrees, halves up: 5 gives 1, 355 gives 36.
  const int code = int((m + 5 * unit) / (10 * unit));
  // North is 36, also for 0 to just under 5 degrees, because code 0 means calm.
  return code == 0 ? 36 : code;
}

std::optional<int> wholeDegrees(const Decimal& degrees) {
  if (degrees.huge || degrees.negative()) return std::nullopt;
  const Wide whole = roundHalfUp(degrees.mantissa, powerOfTen(degrees.scale));
  if (whole > 360) return std::nullopt;
  return int(whole);
}

// 21.5 C has mantissa 215 and scale 10: (1935 + 1600) / 50 = 70.7, so 71. The limits are what the
// record's three temperature columns can show.
std::optional<int> fahrenheitFrom(const Decimal& temperature, TemperatureUnit unit) {
  if (temperature.huge) return std::nullopt;
  const Wide scale = powerOfTen(temperature.scale);
  const Wide m = temperature.mantissa;
  // Fahrenheit = (9 C + 160) / 5
  const Wide f = unit == TemperatureUnit::Celsius ? roundHalfAway(9 * m + 160 * scale, 5 * scale)
                                                  : roundHalfAway(m, scale);
  if (f < -99 || f > 999) return std::nullopt;
  return int(f);
}

// The result is in hundreds of feet: 300 m is 30000 / 3048 = 9.8, so 10.
Ceiling ceilingFrom(const Decimal& height, LengthUnit unit) {
  if (height.negative() || height.huge) return {};
  const Wide scale = powerOfTen(height.scale);
  const Wide m = height.mantissa;
  // metres * 100 / 3048, feet / 100
  const Wide hundreds =
      unit == LengthUnit::Metres ? roundHalfUp(m * 100, 3048 * scale) : roundHalfUp(m, 100 * scale);
  if (hundreds > 999) return {};
  return Ceiling{Ceiling::Height, int(hundreds)};
}

std::optional<int> tenthsFromOktas(int code) {
  static constexpr int kTenths[10] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 10};
  if (code < 0 || code > 9) return std::nullopt;
  return kTenths[code];
}

// The result is an okta code, still to go through tenthsFromOktas for tenths: state 3 gives 7,
// then 9 tenths.
std::optional<int> oktasFromSummation(int state) {
  static constexpr int kOktas[6] = {0, 2, 4, 7, 8, 9};
  if (state < 0 || state > 5) return std::nullopt;
  return kOktas[state];
}

// A fractional cover such as 7.5 is refused, not rounded.
std::optional<int> tenthsFrom(const Decimal& cover, CoverUnit unit) {
  const std::optional<int> v = wholeValue(cover);
  if (!v) return std::nullopt;
  if (unit == CoverUnit::Oktas) return tenthsFromOktas(*v);
  if (*v < 0 || *v > 10) return std::nullopt;
  return *v;
}

// Zero speed forces direction 0, whatever direction was given; a missing speed leaves the
// direction as it is.
void setWind(HourFields& fields, std::optional<int> direction, std::optional<int> knots) {
  fields.windSpeed = knots;
  fields.windDirection = (knots && *knots == 0) ? std::optional<int>(0) : direction;
}

// setWind does not touch the variable mark, so the mark outlasts later calls, such as
// prepareReport's rewriting of the wind as calm.
void setVariableWind(HourFields& fields, std::optional<int> knots) {
  setWind(fields, std::nullopt, knots);
  fields.source.variable = true;
}

}  // namespace obsimport
