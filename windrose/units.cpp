/*
 * Finds a unit by exact, case-sensitive name, so "Knots" gives no unit.
 */
#include "windrose/units.h"

namespace windrose {

std::optional<SpeedUnit> speedUnitNamed(std::string_view name) {
  for (const SpeedUnit& unit : SpeedUnits) {
    if (unit.name == name) return unit;
  }
  return std::nullopt;
}

}  // namespace windrose
