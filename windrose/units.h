// Speed units for the legend and the tables. The class limits of the
// request are metres per second and stay so; only their display changes.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace windrose {

struct SpeedUnit {
  std::string_view name;  // as typed after --units and shown in the legend
  double perMps;          // units in one metre per second
};

inline constexpr std::array<SpeedUnit, 4> SpeedUnits{{
    {"m/s", 1.0},
    {"knots", 3600.0 / 1852.0},
    {"mph", 3600.0 / 1609.344},
    {"km/h", 3.6},
}};

inline constexpr SpeedUnit MetresPerSecond = SpeedUnits[0];

// The unit of a name, or none.
std::optional<SpeedUnit> speedUnitNamed(std::string_view name);

}  // namespace windrose
