// The Weibull fit: samples drawn from known A and k give them back, the
// fitted distribution has the sample's mean of u^3 and share above the mean
// speed, sectors of too few hours are named, and a table without its sample
// is fitted at its class midpoints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>

#include "hand_counted_table.h"
#include "windclim/answers/weibull_answer.h"
#include "windclim/tally/tally.h"

namespace windclim {
namespace {

TableShape twelveSectors() {
  TableShape shape;
  shape.sectors = 12;
  shape.classes = *parseClassLimits("1.6,3.4,5.5,8.0,10.8", SpeedUnit::MetresPerSecond).classes;
  return shape;
}

// A table of one panel with its sample, counted from winds by hand: degrees
// (not multiples of ten), speed in tenths of m/s, hours.
WindTable tableOfWinds(const std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t>& winds,
                       std::int64_t calm = 0) {
  WindTable table;
  table.shape = twelveSectors();
  table.resolution = DirectionResolution::Degrees;
  const SectorLayout layout(table.shape.sectors, table.shape.split);
  const std::size_t classes = table.shape.classes.count();
  PanelCounts panel;
  panel.key = "all";
  panel.eighths.assign(std::size_t(table.shape.sectors) * classes, 0);
  panel.variableByClass.assign(classes, 0);
  panel.calm = calm;
  WindSample sample;
  for (const auto& [wind, hours] : winds) {
    const Speed speed{wind.second, 10, SpeedUnit::MetresPerSecond};
    sample.winds.push_back({wind.first, speed, hours});
    const std::size_t s = std::size_t(layout.sectorOfDegrees(wind.first));
    panel.eighths[s * classes + table.shape.classes.classOf(speed)] += hours * kEighths;
    if (!table.maxSpeed || compareSpeeds(speed, *table.maxSpeed) > 0) table.maxSpeed = speed;
  }
  table.panels.push_back(panel);
  table.samples.push_back(sample);
  return table;
}

// 100 000 draws of a Weibull distribution by its inverse, from a fixed
// seed, rounded to tenths of m/s as a source gives them; a draw that rounds
// to 0 is a calm, as a source would report it.
WindTable weibullDraws(double a, double k, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t> winds;
  std::int64_t calm = 0;
  for (int i = 0; i < 100000; ++i) {
    const double u = double(random() >> 11) * 0x1p-53;
    const double speed = a * std::pow(-std::log1p(-u), 1 / k);
    const std::int64_t tenths = std::llround(speed * 10);
    const std::int32_t degrees = 1 + std::int32_t(random() % 360);
    if (tenths == 0)
      ++calm;
    else
      ++winds[{degrees, tenths}];
  }
  return tableOfWinds(winds, calm);
}

// The fit's own spread: over many seeds the shape of 100 000 draws
// rounded to tenths scatters by about 0.6 % (the rounding makes ties at the
// mean speed), the scale by about 0.2 %.
TEST(Weibull, DrawsOfAKnownDistributionGiveItsScaleAndShapeBack) {
  const struct { double a, k; } cases[] = {{10, 2}, {8, 1.6}, {12, 1.8}};
  std::uint64_t seed = 20261225;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "A " << c.a << ", k " << c.k);
    const WindTable table = weibullDraws(c.a, c.k, seed++);
    const WeibullAnswer answer = weibullOf(table);
    ASSERT_EQ(answer.from, WindsFrom::Sample);
    const WeibullRow& all = answer.panels[0].all;
    ASSERT_EQ(all.state, FitState::Fitted);
    EXPECT_NEAR(all.fit->scale, c.a, 0.01 * c.a);
    EXPECT_NEAR(all.fit->shape, c.k, 0.01 * c.k);
    // Both conditions of the fit hold for the sample's own moments.
    std::vector<WindPoint> points;
    for (const SampleWind& w : table.samples[0].winds) {
      points.push_back({w.speed, valueIn(w.speed, SpeedUnit::MetresPerSecond), 0, w.hours * 8});
    }
    const SpeedMoments m = momentsOf(points);
    EXPECT_EQ(all.eighths, m.eighths);
    EXPECT_NEAR(weibullMeanCube(*all.fit) / m.meanCube, 1.0, 1e-6);
    EXPECT_NEAR(weibullExceedance(*all.fit, m.mean), m.shareAboveMean, 1e-6);
    EXPECT_NEAR(*all.meanSpeed, m.mean, 1e-12);
    EXPECT_NEAR(*all.powerDensity, 0.5 * 1.225 * m.meanCube, 1e-9);
    // The sectors of 30 degrees each hold about a twelfth, fitted alike.
    for (const WeibullRow& row : answer.panels[0].sectors) {
      EXPECT_EQ(row.state, FitState::Fitted) << row.sector;
      EXPECT_NEAR(*row.frequency, 100.0 / 12 * (1 - double(table.panels[0].calm) / 1e5), 0.5);
    }
  }
}

TEST(Weibull, ASectorOfFewerThanTenHoursIsNotFitted) {
  // Nine hours at 015 degrees (sector 030), ten at 100 (sector 090).
  std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t> winds;
  for (std::int64_t i = 0; i < 9; ++i) winds[{15, 20 + 7 * i}] = 1;
  for (std::int64_t i = 0; i < 10; ++i) winds[{100, 20 + 7 * i}] = 1;
  const WeibullAnswer answer = weibullOf(tableOfWinds(winds, 3));
  const WeibullPanel& panel = answer.panels[0];
  EXPECT_EQ(panel.sectors[1].sector, "030");
  EXPECT_EQ(panel.sectors[1].eighths, 9 * 8);
  EXPECT_EQ(panel.sectors[1].state, FitState::TooFewHours);
  EXPECT_FALSE(panel.sectors[1].fit);
  EXPECT_TRUE(panel.sectors[1].meanSpeed);  // observed, though not fitted
  EXPECT_EQ(panel.sectors[3].state, FitState::Fitted);
  EXPECT_EQ(panel.sectors[0].state, FitState::TooFewHours);  // none at all
  EXPECT_FALSE(panel.sectors[0].meanSpeed);
  EXPECT_EQ(panel.all.eighths, 19 * 8);  // the calms left out
  EXPECT_NEAR(*panel.all.frequency, 100.0 * 19 / 22, 1e-9);
  EXPECT_EQ(panel.all.state, FitState::Fitted);
}

TEST(Weibull, SpeedsAllAlikeHaveNoFit) {
  const WeibullAnswer answer = weibullOf(tableOfWinds({{{100, 50}, 40}}));
  EXPECT_EQ(answer.panels[0].all.state, FitState::NoFit);
  EXPECT_NEAR(*answer.panels[0].all.meanSpeed, 5.0, 1e-12);
}

TEST(Weibull, ATenDegreeCodeSharedBetweenSectorsCountsInEachAsTheTableDoes) {
  // 16 sectors: code 1 (10 degrees) is 5/8 N and 3/8 NNE.
  WindTable table = tableOfWinds({});
  table.shape.sectors = 16;
  table.resolution = DirectionResolution::TenDegreeCodes;
  table.panels[0].eighths.assign(16 * table.shape.classes.count(), 0);
  table.samples[0].winds = {{10, Speed{5, 1, SpeedUnit::MetresPerSecond}, 16}};
  const PanelWinds winds = panelWinds(table, 0, WindsFrom::Sample);
  ASSERT_EQ(winds.sectors[0].size(), 1u);
  ASSERT_EQ(winds.sectors[1].size(), 1u);
  EXPECT_EQ(winds.sectors[0][0].eighths, 16 * 5);
  EXPECT_EQ(winds.sectors[1][0].eighths, 16 * 3);
  EXPECT_EQ(winds.sectors[1][0].degrees, 10.0);
}

// The points of a counted sample fall into the sectors and classes exactly
// as the table counted the hours, for every sector count, both splits, and
// directions in codes or in whole degrees.
TEST(Weibull, TheSamplesPointsAreTheTablesCountsBySectorAndClass) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    TableShape shape = twelveSectors();
    shape.sectors = kSectorCounts[std::size_t(trial) % kSectorCounts.size()];
    shape.split = trial % 2 ? Split::None : Split::Proportional;
    const bool codes = trial % 3 != 0;
    Tally tally(shape, {}, true);
    for (int i = 0; i < 300; ++i) {
      WindHour h;
      h.time = {2020, 1 + i % 12, 1 + i % 28, i % 24};
      h.kind = random() % 9 == 0 ? WindKind::Variable : WindKind::Directional;
      h.tenDegreeResolution = codes;
      h.directionDegrees = codes ? 10 * (1 + int(random() % 36)) : 1 + int(random() % 360);
      h.speed = Speed{1 + std::int64_t(random() % 300), 10, SpeedUnit::MetresPerSecond};
      tally.add(h);
    }
    const WindTable table = tally.finish();
    ASSERT_EQ(windsFromOf(table), WindsFrom::Sample);
    const PanelWinds winds = panelWinds(table, 0, WindsFrom::Sample);
    const std::size_t classes = shape.classes.count();
    std::vector<std::int64_t> counted(table.panels[0].eighths.size(), 0);
    for (std::size_t s = 0; s < winds.sectors.size(); ++s) {
      for (const WindPoint& w : winds.sectors[s]) {
        counted[s * classes + shape.classes.classOf(w.speed)] += w.eighths;
      }
    }
    EXPECT_EQ(counted, table.panels[0].eighths) << "trial " << trial;
    std::int64_t variable = 0;
    for (const WindPoint& w : winds.variable) variable += w.eighths;
    EXPECT_EQ(variable, table.panels[0].variable * kEighths);
  }
}

TEST(Weibull, ATableWithoutItsSampleIsFittedAtTheClassMidpoints) {
  // Classes 0-2, 2-4, >=4 (the largest speed 10): 20, 30 and 40 hours at 090.
  const WindTable table = handCountedTable(12, {{3, 0, 20}, {3, 1, 30}, {3, 2, 40}});
  const WeibullAnswer answer = weibullOf(table);
  EXPECT_EQ(answer.from, WindsFrom::ClassMidpoints);
  const WeibullRow& east = answer.panels[0].sectors[3];
  EXPECT_EQ(east.eighths, 90 * 8);
  // Midpoints 1, 3 and 7 (between 4 and the largest speed, 10).
  EXPECT_NEAR(*east.meanSpeed, (20 * 1 + 30 * 3 + 40 * 7) / 90.0, 1e-12);
  EXPECT_NEAR(*east.powerDensity, 0.6125 * (20 * 1 + 30 * 27 + 40 * 343) / 90.0, 1e-9);
  ASSERT_EQ(east.state, FitState::Fitted);
  EXPECT_NEAR(weibullExceedance(*east.fit, *east.meanSpeed), 40 / 90.0, 1e-6);
}

}  // namespace
}  // namespace windclim
