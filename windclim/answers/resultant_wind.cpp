#include "windclim/answers/resultant_wind.h"

#include <array>
#include <cmath>
#include <numbers>

namespace windclim {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

}  // namespace

UnitVector unitVectorOf(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  const int quadrant = static_cast<int>(d / 90.0) % 4;
  const double r = d - 90.0 * quadrant;
  // (sin r, cos r) for r of 0 to 90, from the first 45 degrees.
  UnitVector v;
  if (r == 0) {
    v = {0.0, 1.0};
  } else if (r <= 45) {
    v = {std::sin(r * kRadiansPerDegree), std::cos(r * kRadiansPerDegree)};
  } else {
    v = {std::cos((90.0 - r) * kRadiansPerDegree), std::sin((90.0 - r) * kRadiansPerDegree)};
  }
  switch (quadrant) {
    case 1:
      return {v.north, -v.east};
    case 2:
      return {-v.east, -v.north};
    case 3:
      return {-v.north, v.east};
    default:
      return v;
  }
}

ResultantWind resultantOf(const std::vector<WindPoint>& points) {
  // The whole degrees of a sample, worked out once.
  static const std::array<UnitVector, 361> kWholeDegrees = [] {
    std::array<UnitVector, 361> table{};
    for (std::size_t d = 0; d < table.size(); ++d) table[d] = unitVectorOf(double(d));
    return table;
  }();
  double east = 0, north = 0, speeds = 0, weight = 0;
  for (const WindPoint& p : points) {
    const bool whole = p.degrees >= 0 && p.degrees <= 360 && p.degrees == std::floor(p.degrees);
    const UnitVector v = whole ? kWholeDegrees[std::size_t(p.degrees)] : unitVectorOf(p.degrees);
    const double w = double(p.eighths);
    east += w * p.mps * v.east;
    north += w * p.mps * v.north;
    speeds += w * p.mps;
    weight += w;
  }
  ResultantWind r;
  if (weight == 0) return r;
  r.speed = std::hypot(east, north) / weight;
  const double mean = speeds / weight;
  r.steadiness = mean > 0 ? r.speed / mean : 0.0;
  // A resultant below a millionth of a millionth of the mean speed is the
  // rounding of vectors that cancel.
  if (r.speed <= 1e-12 * mean || r.speed == 0) {
    r.speed = 0;
    r.steadiness = 0;
    return r;
  }
  int degrees = static_cast<int>(std::lround(std::atan2(east, north) / kRadiansPerDegree));
  if (degrees <= 0) degrees += 360;
  r.degrees = degrees;
  return r;
}

}  // namespace windclim
