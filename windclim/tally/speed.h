// Wind speeds as exact fractions of a unit, in the unit and resolution the
// source gives them: 37 whole knots stay 37/1 knots, 2.5 m/s stays 25/10 m/s.
// Two speeds compare exactly, whatever their units, so that no speed changes
// class through a conversion in floating point.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace windclim {

enum class SpeedUnit { MetresPerSecond, Knots, MilesPerHour, KilometresPerHour };

// One unit is mpsNumerator / mpsDenominator metres per second: the knot is
// the suite's 0.51444 m/s, the mile per hour 0.44704 m/s, the km/h 1/3.6.
struct UnitDefinition {
  SpeedUnit unit;
  std::string_view name;
  std::int64_t mpsNumerator;
  std::int64_t mpsDenominator;
};

inline constexpr std::array<UnitDefinition, 4> kSpeedUnits{{
    {SpeedUnit::MetresPerSecond, "m/s", 1, 1},
    {SpeedUnit::Knots, "knots", 51444, 100000},
    {SpeedUnit::MilesPerHour, "mph", 44704, 100000},
    {SpeedUnit::KilometresPerHour, "km/h", 10, 36},
}};

const UnitDefinition& definitionOf(SpeedUnit unit);
std::string_view nameOf(SpeedUnit unit);
std::optional<SpeedUnit> speedUnitNamed(std::string_view name);

// count / per of the unit; per is 1 or a power of ten, count is never negative.
struct Speed {
  std::int64_t count = 0;
  std::int64_t per = 1;
  SpeedUnit unit = SpeedUnit::MetresPerSecond;
};

// The largest count and per a speed may have: every comparison of two such
// speeds stays exact in 128-bit integers.
inline constexpr std::int64_t kMaxSpeedCount = 1'000'000'000'000;
inline constexpr std::int64_t kMaxSpeedPer = 1'000'000;

// -1, 0 or 1 as a is slower than, as fast as or faster than b.
int compareSpeeds(const Speed& a, const Speed& b);

// A speed of 0 or more written as a decimal ("10", "1.5", ".25") in the
// unit, with at most six decimals; none for anything else.
std::optional<Speed> parseSpeed(std::string_view text, SpeedUnit unit);

// The speed in another unit, for display only (never for a class).
double valueIn(const Speed& speed, SpeedUnit unit);

// The speed as a decimal in its own unit, "1.5" or "37".
std::string decimalText(const Speed& speed);

}  // namespace windclim
