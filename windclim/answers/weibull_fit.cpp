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
  // The mismatch falls as k grows: its first part is k times the logarithm
  // of mean / m3^(1/3), never above 0, and its second, lgamma(1 + x) / x
  // with x = 3/k, rises with x as a convex function through 0 does. So the
  // root is the only one, and the bracket holds it when the ends differ in
  // sign.
  double low = kLowestShape, high = kHighestShape;
  if (f(low) < 0 || f(high) > 0) return std::nullopt;
  while (high - low > kShapeTolerance) {
    const double mid = low + (high - low) / 2;
    if (mid <= low || mid >= high) break;
    (f(mid) > 0 ? low : high) = mid;
  }
  const double k = low + (high - low) / 2;
  return WeibullFit{scaleOf(m.meanCube, k), k};
}

double weibullExceedance(const WeibullFit& fit, double speed) {
  return std::exp(-std::pow(speed / fit.scale, fit.shape));
}

double weibullMeanCube(const WeibullFit& fit) {
  return fit.scale * fit.scale * fit.scale * std::tgamma(1 + 3 / fit.shape);
}

}  // namespace windclim
