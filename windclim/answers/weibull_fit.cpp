#include "windclim/answers/weibull_fit.h"

#include <cmath>

namespace windclim {
namespace {

// ln((mean / A(k))^k) - ln(-ln P), in logarithms so that no power of a
// large k overflows: above 0 the fitted share above the mean is below P.
double mismatch(double k, double logMean, double logCube, double logMinusLogP) {
  return k * logMean - k / 3 * (logCube - std::lgamma(1 + 3 / k)) - logMinusLogP;
}

double scaleOf(double meanCube, double k) {
  return std::exp((std::log(meanCube) - std::lgamma(1 + 3 / k)) / 3);
}

}  // namespace

SpeedMoments momentsOf(const std::vector<WindPoint>& points) {
  SpeedMoments m;
  double sum = 0, cubes = 0;
  for (const WindPoint& p : points) {
    m.eighths += p.eighths;
    sum += p.mps * double(p.eighths);
    cubes += p.mps * p.mps * p.mps * double(p.eighths);
  }
  if (m.eighths == 0) return m;
  m.mean = sum / double(m.eighths);
  m.meanCube = cubes / double(m.eighths);
  std::int64_t above = 0;
  for (const WindPoint& p : points) {
    if (p.mps > m.mean) above += p.eighths;
  }
  m.shareAboveMean = double(above) / double(m.eighths);
  return m;
}

std::optional<WeibullFit> fitWeibull(const SpeedMoments& m) {
  if (m.eighths == 0 || !(m.mean > 0) || !(m.shareAboveMean > 0) || !(m.shareAboveMean < 1)) {
    return std::nullopt;
  }
  const double logMean = std::log(m.mean), logCube = std::log(m.meanCube);
  const double target = std::log(-std::log(m.shareAboveMean));
  const auto f = [&](double k) { return mismatch(k, logMean, logCube, target); };
  // The first change of sign on a geometric grid, from above 0 to below.
  constexpr int kSteps = 400;
  const double ratio = std::pow(kHighestShape / kLowestShape, 1.0 / kSteps);
  double low = kLowestShape, fLow = f(low);
  if (fLow == 0) return WeibullFit{scaleOf(m.meanCube, low), low};
  for (int i = 1; i <= kSteps; ++i) {
    const double high = i == kSteps ? kHighestShape : low * ratio;
    const double fHigh = f(high);
    if ((fLow > 0) != (fHigh > 0) || fHigh == 0) {
      double a = low, b = high;
      const bool lowAbove = fLow > 0;
      while (b - a > kShapeTolerance) {
        const double mid = a + (b - a) / 2;
        if (mid <= a || mid >= b) break;
        const double fMid = f(mid);
        if (fMid == 0)
          a = b = mid;
        else if ((fMid > 0) == lowAbove)
          a = mid;
        else
          b = mid;
      }
      const double k = a + (b - a) / 2;
      return WeibullFit{scaleOf(m.meanCube, k), k};
    }
    low = high;
    fLow = fHigh;
  }
  return std::nullopt;
}

double weibullExceedance(const WeibullFit& fit, double speed) {
  return std::exp(-std::pow(speed / fit.scale, fit.shape));
}

double weibullMeanCube(const WeibullFit& fit) {
  return fit.scale * fit.scale * fit.scale * std::tgamma(1 + 3 / fit.shape);
}

}  // namespace windclim
