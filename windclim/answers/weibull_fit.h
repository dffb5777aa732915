// The Weibull distribution of wind speeds fitted as wind atlases fit it:
// the fitted distribution has the observed mean of the cube of the speed
// (so the observed power density) and the observed share of hours above the
// observed mean speed. With m3 the mean of u^3 and P that share, the shape
// k solves exp(-(mean / A)^k) = P with A = (m3 / Gamma(1 + 3/k))^(1/3),
// one equation in k, found by bisection in a bracket (its one root).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "windclim/answers/wind_points.h"

namespace windclim {

struct SpeedMoments {
  std::int64_t eighths = 0;
  double mean = 0;            // m/s
  double meanCube = 0;        // (m/s)^3
  double shareAboveMean = 0;  // of the weight, speeds strictly above the mean
};
SpeedMoments momentsOf(const std::vector<WindPoint>& points);

struct WeibullFit {
  double scale = 0;  // A, m/s
  double shape = 0;  // k
};

// The bracket of shapes searched, and the width the bisection ends at.
inline constexpr double kLowestShape = 0.05;
inline constexpr double kHighestShape = 50.0;
inline constexpr double kShapeTolerance = 1e-9;

// None when no shape in the bracket fits: no speed above the mean (all
// alike), every speed above it, or a root outside the bracket.
std::optional<WeibullFit> fitWeibull(const SpeedMoments& moments);

// The share of a Weibull distribution above a speed, and its mean of u^3.
double weibullExceedance(const WeibullFit& fit, double speed);
double weibullMeanCube(const WeibullFit& fit);

// Mean power density in W/m2 of a mean of u^3 in (m/s)^3, air at 1.225 kg/m3.
inline constexpr double kAirDensity = 1.225;
inline double powerDensity(double meanCube) {
  return 0.5 * kAirDensity * meanCube;
}

}  // namespace windclim
