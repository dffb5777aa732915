// Percentile speeds of a panel's usable hours, calms as speed 0. From the
// sample they are order statistics of the speeds as the source gave them
// (nearest rank: the slowest speed with at least p % of the weight at or
// below it); from the counts alone they are interpolated linearly within
// the speed class the rank falls in.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "windclim/answers/wind_points.h"

namespace windclim {

// The percentiles every answer reports: the median, 90, 95 and 99.
inline constexpr std::int32_t kPercentiles[] = {50, 90, 95, 99};

// The nearest-rank percentiles kPercentiles of the points with calm
// eighths at speed 0, in m/s; the points' order does not matter. The weight
// must not be 0.
using Percentiles = std::array<double, std::size(kPercentiles)>;
Percentiles nearestRankPercentiles(const std::vector<WindPoint>& points, std::int64_t calmEighths);

// The same of each sector of a panel (none for a sector without hours) and
// of all its usable hours, from one sort of all the panel's winds.
struct PanelPercentiles {
  std::vector<std::optional<Percentiles>> sectors;
  std::optional<Percentiles> all;
};
PanelPercentiles nearestRankPercentiles(const PanelWinds& winds);

// Hours by class: bottom and top of each class in m/s, the eighths in each,
// and calm eighths at speed 0 below them all.
struct ClassCounts {
  std::vector<double> bottom, top;
  std::vector<std::int64_t> eighths;
  std::int64_t calmEighths = 0;
};
// The percentile by linear interpolation within the class the rank p/100
// of the weight falls in, in m/s. The weight must not be 0.
double interpolatedPercentile(const ClassCounts& counts, std::int32_t p);

}  // namespace windclim
