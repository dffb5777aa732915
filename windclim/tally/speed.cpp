/*
 * Reads, compares and prints speeds held as whole-number fractions of a unit. Comparison
 * cross-multiplies integers and so never rounds; floating point enters in valueIn alone.
 */
#include "windclim/tally/speed.h"

namespace windclim {
namespace {

// The largest product compareSpeeds forms within the limits is about 10^12 * 51444 * 10^6 * 10^5,
// or 5.1 * 10^27: too large for 64 bits, well inside 128.
__extension__ typedef __int128 Wide;

}  // namespace

const UnitDefinition& definitionOf(SpeedUnit unit) {
  for (const UnitDefinition& d : kSpeedUnits) {
    if (d.unit == unit) return d;
  }
  return kSpeedUnits[0];
}

std::string_view nameOf(SpeedUnit unit) {
  return definitionOf(unit).name;
}

std::optional<SpeedUnit> speedUnitNamed(std::string_view name) {
  for (const UnitDefinition& d : kSpeedUnits) {
    if (d.name == name) return d.unit;
  }
  return std::nullopt;
}

int compareSpeeds(const Speed& a, const Speed& b) {
  if (a.unit == b.unit && a.per == b.per) return (a.count > b.count) - (a.count < b.count);
  if (a.unit == b.unit) {
    const Wide left = Wide(a.count) * b.per, right = Wide(b.count) * a.per;
    return (left > right) - (left < right);
  }
  const UnitDefinition& ua = definitionOf(a.unit);
  const UnitDefinition& ub = definitionOf(b.unit);
  // a.count/a.per * ua.n/ua.d against b.count/b.per * ub.n/ub.d, both sides
  // multiplied by the four (positive) denominators.
  const Wide left = Wide(a.count) * ua.mpsNumerator * b.per * ub.mpsDenominator;
  const Wide right = Wide(b.count) * ub.mpsNumerator * a.per * ua.mpsDenominator;
  return (left > right) - (left < right);
}

std::optional<Speed> parseSpeed(std::string_view text, SpeedUnit unit) {
  Speed speed{0, 1, unit};
  bool digits = false, point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        // A seventh decimal is refused even when it is a zero.
        if (speed.per == kMaxSpeedPer) return std::nullopt;
        speed.per *= 10;
      }
      speed.count = speed.count * 10 + (c - '0');
      // Testing after each digit keeps count below about 10^13, so a long run of digits is refused
      // before it can overflow.
      if (speed.count > kMaxSpeedCount) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return speed;
}

double valueIn(const Speed& speed, SpeedUnit unit) {
  const UnitDefinition& from = definitionOf(speed.unit);
  const UnitDefinition& to = definitionOf(unit);
  return double(speed.count) / double(speed.per) * double(from.mpsNumerator) /
         double(from.mpsDenominator) * double(to.mpsDenominator) / double(to.mpsNumerator);
}

std::string decimalText(const Speed& speed) {
  std::string text = std::to_string(speed.count / speed.per);
  if (speed.per > 1) {
    // Adding per keeps the leading zeros of the fraction: 205/100 leaves 5, 5 + 100 prints as
    // "105", and dropping the first digit gives "05", hence "2.05".
    std::string fraction = std::to_string(speed.count % speed.per + speed.per).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
  }
  return text;
}

}  // namespace windclim
