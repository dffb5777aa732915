#include "windclim/answers/speed_percentiles.h"

#include <algorithm>
#include <numeric>

namespace windclim {

double nearestRankPercentile(std::vector<WindPoint> points, std::int64_t calmEighths,
                             std::int32_t p) {
  std::sort(points.begin(), points.end(), [](const WindPoint& a, const WindPoint& b) {
    return compareSpeeds(a.speed, b.speed) < 0;
  });
  std::int64_t total = calmEighths;
  for (const WindPoint& w : points) total += w.eighths;
  // The first point whose cumulative weight reaches p % of the whole, in
  // integers: cumulative * 100 >= p * total.
  std::int64_t cumulative = calmEighths;
  if (cumulative * 100 >= std::int64_t{p} * total) return 0.0;
  for (const WindPoint& w : points) {
    cumulative += w.eighths;
    if (cumulative * 100 >= std::int64_t{p} * total) return w.mps;
  }
  return points.empty() ? 0.0 : points.back().mps;
}

double interpolatedPercentile(const ClassCounts& counts, std::int32_t p) {
  const std::int64_t total =
      std::accumulate(counts.eighths.begin(), counts.eighths.end(), counts.calmEighths);
  const double rank = double(p) / 100 * double(total);
  double cumulative = double(counts.calmEighths);
  if (rank <= cumulative) return 0.0;
  for (std::size_t k = 0; k < counts.eighths.size(); ++k) {
    const double n = double(counts.eighths[k]);
    if (n > 0 && rank <= cumulative + n) {
      return counts.bottom[k] + (rank - cumulative) / n * (counts.top[k] - counts.bottom[k]);
    }
    cumulative += n;
  }
  return counts.top.empty() ? 0.0 : counts.top.back();
}

}  // namespace windclim
