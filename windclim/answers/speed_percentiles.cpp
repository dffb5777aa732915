#include "windclim/answers/speed_percentiles.h"

#include <algorithm>
#include <numeric>

namespace windclim {

namespace {

// A point as the sort moves it: its speed in m/s, its weight, its group
// (a sector, or -1) and where its exact speed is.
struct Ranked {
  double mps;
  std::int64_t eighths;
  std::int32_t group;
  const Speed* speed;
};

// Sorted by the exact speeds: first by their values in m/s, which orders
// all but speeds a rounding apart, then each put in its place by the exact
// comparison, which on a list in order costs one comparison a point.
void sortBySpeed(std::vector<Ranked>& sorted) {
  std::sort(sorted.begin(), sorted.end(),
            [](const Ranked& a, const Ranked& b) { return a.mps < b.mps; });
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    for (std::size_t j = i; j > 0 && compareSpeeds(*sorted[j].speed, *sorted[j - 1].speed) < 0;
         --j) {
      std::swap(sorted[j], sorted[j - 1]);
    }
  }
}

// The rank of percentile i is reached when cumulative * 100 >= p * total,
// in integers: the first point, in order of speed, where it is holds the
// percentile.
struct RankWalk {
  std::int64_t total = 0, cumulative = 0;
  std::size_t next = 0;  // the next of kPercentiles to find
  Percentiles values{};
  bool reached() const {
    return next < values.size() && cumulative * 100 >= std::int64_t{kPercentiles[next]} * total;
  }
  void take(std::int64_t eighths, double mps) {
    cumulative += eighths;
    for (; reached(); ++next) values[next] = mps;
  }
};

// The walks of the groups (sectors, numbered from 0) and of all points
// together with calm eighths first at speed 0.
PanelPercentiles walked(std::vector<Ranked>& points, std::size_t groups, std::int64_t calmEighths) {
  sortBySpeed(points);
  std::vector<RankWalk> walks(groups);
  RankWalk all;
  for (const Ranked& p : points) {
    if (p.group >= 0) walks[std::size_t(p.group)].total += p.eighths;
    all.total += p.eighths;
  }
  all.total += calmEighths;
  all.take(calmEighths, 0.0);
  for (const Ranked& p : points) {
    if (p.group >= 0) walks[std::size_t(p.group)].take(p.eighths, p.mps);
    all.take(p.eighths, p.mps);
  }
  PanelPercentiles result;
  for (const RankWalk& w : walks) {
    result.sectors.push_back(w.total > 0 ? std::optional(w.values) : std::nullopt);
  }
  if (all.total > 0) result.all = all.values;
  return result;
}

}  // namespace

Percentiles nearestRankPercentiles(const std::vector<WindPoint>& points, std::int64_t calmEighths) {
  std::vector<Ranked> ranked;
  for (const WindPoint& p : points) ranked.push_back({p.mps, p.eighths, -1, &p.speed});
  return walked(ranked, 0, calmEighths).all.value_or(Percentiles{});
}

PanelPercentiles nearestRankPercentiles(const PanelWinds& winds) {
  std::vector<Ranked> ranked;
  for (const WindPoint& p : winds.variable) ranked.push_back({p.mps, p.eighths, -1, &p.speed});
  for (std::size_t s = 0; s < winds.sectors.size(); ++s) {
    for (const WindPoint& p : winds.sectors[s]) {
      ranked.push_back({p.mps, p.eighths, std::int32_t(s), &p.speed});
    }
  }
  return walked(ranked, winds.sectors.size(), winds.calmEighths);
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
