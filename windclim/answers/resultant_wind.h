// The resultant (vector mean) wind of directional hours: the mean of the
// wind vectors, its direction atan2 of the summed east and north parts in
// whole degrees 1 to 360 (north 360), its speed the length of the mean
// vector, and the steadiness, that speed over the mean of the speeds.
// Opposite directions cancel exactly: the parts of a direction are taken
// from the first 45 degrees by symmetry, so that 350 and 10 degrees, or 90
// and 270, are mirror images to the last bit.
#pragma once

#include <optional>
#include <vector>

#include "windclim/answers/wind_points.h"

namespace windclim {

struct ResultantWind {
  std::optional<int> degrees;  // none when the winds cancel out
  double speed = 0;            // m/s
  double steadiness = 0;       // 0 to 1
};

// The east and north parts of a unit vector from a direction in degrees.
struct UnitVector {
  double east = 0, north = 0;
};
UnitVector unitVectorOf(double degrees);

// The resultant of the points (weights not 0).
ResultantWind resultantOf(const std::vector<WindPoint>& points);

}  // namespace windclim
