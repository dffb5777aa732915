// The summary statistics: the resultant wind of directions either side of
// north, percentiles against a sorted list, the interpolation within
// classes of a table without its sample, and the shares of a panel (of
// none: no shares, in the stats and the Weibull fits alike).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "hand_counted_table.h"
#include "windclim/answers/weibull_answer.h"
#include "windclim/answers/wind_stats.h"

namespace windclim {
namespace {

WindPoint at(double degrees, std::int64_t tenths, std::int64_t hours) {
  const Speed speed{tenths, 10, SpeedUnit::MetresPerSecond};
  return {speed, valueIn(speed, SpeedUnit::MetresPerSecond), degrees, hours * kEighths};
}

TEST(Stats, TheResultantOfWindsEitherSideOfNorthIsNorth) {
  const ResultantWind north = resultantOf({at(350, 50, 1), at(10, 50, 1)});
  ASSERT_TRUE(north.degrees);
  EXPECT_EQ(*north.degrees, 360);
  EXPECT_NEAR(north.speed, 5 * std::cos(10 * std::numbers::pi / 180), 1e-12);
  EXPECT_NEAR(north.steadiness, std::cos(10 * std::numbers::pi / 180), 1e-12);
  // Opposite winds of one speed cancel exactly, leaving no direction.
  for (const auto& [a, b] : {std::pair{90, 270}, {10, 190}, {135, 315}, {360, 180}}) {
    const ResultantWind none = resultantOf({at(a, 30, 2), at(b, 30, 2)});
    EXPECT_FALSE(none.degrees) << a << " " << b;
    EXPECT_EQ(none.speed, 0.0);
  }
  // Whole degrees 1 to 360, rounded: a strong 359 and a weak 2.
  EXPECT_EQ(*resultantOf({at(359, 90, 1), at(2, 10, 1)}).degrees, 359);
  EXPECT_EQ(*resultantOf({at(240, 40, 3)}).degrees, 240);
  EXPECT_NEAR(resultantOf({at(240, 40, 3)}).steadiness, 1.0, 1e-12);
}

TEST(Stats, NearestRankPercentilesAreThoseOfTheSortedList) {
  std::mt19937 random(1225);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<WindPoint> points;
    std::vector<double> sorted;
    const std::int64_t calm = trial % 3 == 0 ? 0 : random() % 20;
    sorted.assign(std::size_t(calm), 0.0);
    const int n = 1 + int(random() % 40);
    for (int i = 0; i < n; ++i) {
      const WindPoint p = at(1 + random() % 360, 1 + random() % 150, 1 + random() % 5);
      points.push_back(p);
      sorted.insert(sorted.end(), std::size_t(p.eighths / kEighths), p.mps);
    }
    std::sort(sorted.begin(), sorted.end());
    // The rank ceil(p N / 100), counted from 1.
    const Percentiles ranked = nearestRankPercentiles(points, calm * kEighths);
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      const std::size_t rank = (std::size_t(kPercentiles[i]) * sorted.size() + 99) / 100;
      EXPECT_EQ(ranked[i], sorted[rank - 1]) << "trial " << trial << ", p " << kPercentiles[i];
    }
    // Shared among four sectors, each sector's are those of its own points,
    // and those of the whole panel are the same with the calms.
    PanelWinds winds;
    winds.sectors.resize(4);
    for (std::size_t i = 0; i < points.size(); ++i) winds.sectors[i % 3].push_back(points[i]);
    winds.calmEighths = calm * kEighths;
    const PanelPercentiles panel = nearestRankPercentiles(winds);
    EXPECT_EQ(panel.all, ranked);
    for (std::size_t s = 0; s < 3; ++s) {
      if (winds.sectors[s].empty()) continue;
      EXPECT_EQ(panel.sectors[s], nearestRankPercentiles(winds.sectors[s], 0)) << s;
    }
    EXPECT_FALSE(panel.sectors[3]);
  }
}

// Classes 0-2, 2-4 and >=4 m/s, the largest speed 10 m/s; in one panel 10
// calms, 20, 30 and 40 hours by class (the last 30 of them at 090, 10
// variable), and its other kinds.
WindTable handTable() {
  WindTable table = handCountedTable(4, {{0, 0, 20}, {2, 1, 30}, {1, 2, 30}});
  PanelCounts& panel = table.panels[0];
  panel.variableByClass = {0, 0, 10};
  panel.variable = 10;
  panel.calm = 10;
  panel.missing = 4;
  panel.inconsistent = 1;
  return table;
}

TEST(Stats, ATableWithoutItsSampleInterpolatesWithinItsClasses) {
  const StatsAnswer answer = statsOf(handTable());
  ASSERT_EQ(answer.from, WindsFrom::ClassMidpoints);
  const StatsPanel& p = answer.panels[0];
  EXPECT_EQ(p.hoursEighths, 105 * 8);
  EXPECT_EQ(p.usableEighths, 100 * 8);
  const StatsRow& all = p.all;
  EXPECT_EQ(all.eighths, 100 * 8);
  // By hand: the rank p of 100 hours; 10 calm at 0, then 20 over 0-2,
  // 30 over 2-4 and 40 over 4-10.
  ASSERT_TRUE(all.percentiles);
  EXPECT_NEAR((*all.percentiles)[0], 2 + (50.0 - 30) / 30 * 2, 1e-12);  // 3.333
  EXPECT_NEAR((*all.percentiles)[1], 4 + (90.0 - 60) / 40 * 6, 1e-12);  // 8.5
  EXPECT_NEAR((*all.percentiles)[2], 4 + (95.0 - 60) / 40 * 6, 1e-12);  // 9.25
  EXPECT_NEAR((*all.percentiles)[3], 4 + (99.0 - 60) / 40 * 6, 1e-12);  // 9.85
  // The mean at the midpoints 1, 3 and 7, the calms 0.
  EXPECT_NEAR(*all.mean, (20 * 1 + 30 * 3 + 40 * 7) / 100.0, 1e-12);
  // A sector alone: E has 30 hours over 4-10; its median 4 + 15/30 * 6.
  const StatsRow& east = p.sectors[1];
  EXPECT_EQ(east.sector, "E");
  EXPECT_NEAR((*east.percentiles)[0], 7.0, 1e-12);
  EXPECT_NEAR(*east.percent, 30.0, 1e-12);
  EXPECT_EQ(*east.resultant->degrees, 90);
  // The resultant of all directional hours: 20 at N (1 m/s), 30 at E (7),
  // 30 at S (3); the variable hours have none.
  const double eastward = 30 * 7.0, northward = 20 * 1.0 - 30 * 3.0;
  EXPECT_NEAR(all.resultant->speed, std::hypot(eastward, northward) / 80, 1e-12);
  EXPECT_EQ(*all.resultant->degrees, 108);  // atan2(210, -70)
  EXPECT_FALSE(p.sectors[3].mean);
  EXPECT_FALSE(p.sectors[3].resultant);
}

TEST(Stats, APanelWithoutUsableHoursHasNoSharesInEitherAnswer) {
  const WindTable empty = handCountedTable(4, {});
  const StatsAnswer stats = statsOf(empty);
  const WeibullAnswer weibull = weibullOf(empty);
  const StatsPanel& p = stats.panels[0];
  const WeibullPanel& w = weibull.panels[0];
  EXPECT_EQ(p.usableEighths, 0);
  EXPECT_EQ(w.usableEighths, 0);
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_FALSE(p.sectors[s].percent) << p.sectors[s].sector;
    EXPECT_FALSE(w.sectors[s].frequency) << w.sectors[s].sector;
  }
  EXPECT_FALSE(p.all.percent);
  EXPECT_FALSE(w.all.frequency);
}

TEST(Stats, TheSampleGivesOrderStatisticsOfTheUsableHours) {
  WindTable table = handTable();
  // The same kinds of hour from a sample: 20 hours at 1.0 m/s from 010,
  // 30 at 3.5 from 180, 30 at 6.0 from 090, 10 variable at 9.0.
  table.resolution = DirectionResolution::MultiplesOfTen;
  table.samples.push_back(WindSample{{{0, Speed{90, 10, SpeedUnit::MetresPerSecond}, 10},
                                      {10, Speed{10, 10, SpeedUnit::MetresPerSecond}, 20},
                                      {90, Speed{60, 10, SpeedUnit::MetresPerSecond}, 30},
                                      {180, Speed{35, 10, SpeedUnit::MetresPerSecond}, 30}}});
  const StatsAnswer answer = statsOf(table);
  ASSERT_EQ(answer.from, WindsFrom::Sample);
  const StatsRow& all = answer.panels[0].all;
  // Sorted: 10 x 0, 20 x 1.0, 30 x 3.5, 30 x 6.0, 10 x 9.0.
  EXPECT_EQ((*all.percentiles)[0], 3.5);
  EXPECT_EQ((*all.percentiles)[1], 6.0);
  EXPECT_EQ((*all.percentiles)[2], 9.0);
  EXPECT_NEAR(*all.mean, (20 * 1.0 + 30 * 3.5 + 30 * 6.0 + 10 * 9.0) / 100, 1e-12);
  EXPECT_EQ(answer.panels[0].sectors[0].eighths, 20 * 8);  // N: code 1 whole in 4 sectors
  EXPECT_EQ(*answer.panels[0].sectors[0].resultant->degrees, 10);
}

}  // namespace
}  // namespace windclim
