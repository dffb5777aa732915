// Runway wind coverage: the exact area of a cell within a crosswind band
// against a fine numerical integration, the hours judged on their own
// winds (ties, calms, variable winds, a system of two), the heading search,
// the template method against the observations it was made of, and a
// worked example checked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <vector>

#include "windclim/answers/band_area.h"
#include "windclim/answers/runway_coverage.h"
#include "windclim/tally/tally.h"

namespace windclim {
namespace {

constexpr double kPi = std::numbers::pi;

// The area of the cell within `limit` of any of the lines by the midpoint
// rule on a fine polar grid (the reference of the closed form, for the tests alone).
double integratedArea(const PolarCell& cell, const std::vector<double>& headings, double limit) {
  constexpr int kSteps = 1500;
  const double dr = (cell.outer - cell.inner) / kSteps;
  const double da = (cell.toDegrees - cell.fromDegrees) * kPi / 180 / kSteps;
  double area = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double a = cell.fromDegrees * kPi / 180 + (i + 0.5) * da;
    double nearest = 1;
    for (const double h : headings)
      nearest = std::min(nearest, std::abs(std::sin(a - h * kPi / 180)));
    for (int j = 0; j < kSteps; ++j) {
      const double r = cell.inner + (j + 0.5) * dr;
      if (r * nearest <= limit) area += r * dr * da;
    }
  }
  return area;
}

TEST(RunwayBandArea, TheClosedFormIsTheIntegralOfTheBand) {
  struct Case {
    PolarCell cell;
    std::vector<double> headings;
    double limit;
  };
  const Case cases[] = {
      {{0, 10, 80, 100}, {0}, 4},             // across the crosswind axis, from the centre
      {{5, 20, 348.75, 371.25}, {90}, 10.5},  // north across 360, inner ring cut too
      {{5, 20, 0, 360}, {90}, 7},             // the whole ring
      {{10, 30, 30, 60}, {40}, 3},            // the line inside the sector
      {{12, 13, 100, 130}, {0}, 11},          // a thin ring, the strip's edge through it
      {{0, 25, 200, 290}, {45, 135}, 8},      // a system of two crossing lines
      {{3, 40, 10, 200}, {10, 70, 160}, 12},  // three lines, a wide sector
      {{10, 20, 80, 100}, {0}, 30},           // all within the limit
      {{10, 20, 80, 100}, {0}, 2},            // nothing within the limit
      {{0, 20, 0, 360}, {17.5}, 10},          // the whole disc, the case of the worked example
  };
  for (const Case& c : cases) {
    const double whole = (c.cell.outer * c.cell.outer - c.cell.inner * c.cell.inner) / 2 *
                         (c.cell.toDegrees - c.cell.fromDegrees) * kPi / 180;
    const double exact = systemBandArea(c.cell, c.headings, c.limit);
    EXPECT_NEAR(exact, integratedArea(c.cell, c.headings, c.limit), 2e-4 * whole)
        << c.cell.inner << "-" << c.cell.outer << " from " << c.cell.fromDegrees << " limit "
        << c.limit;
    EXPECT_NEAR(bandShare(c.cell, c.headings, c.limit), exact / whole, 1e-12);
  }
  // A strip of half-width L through a disc of radius 2L: two segments and
  // two sectors of 60 degrees, 2 (sqrt(3) + 2 pi / 3) L^2.
  EXPECT_NEAR(bandArea({0, 20, 0, 360}, 123, 10), 2 * (std::sqrt(3.0) + 2 * kPi / 3) * 100, 1e-9);
  // A cell of no radial width: the share of its arc, here |sin a| <= 1/2.
  EXPECT_NEAR(bandShare({20, 20, 0, 90}, {0}, 10), 1.0 / 3, 1e-12);
  EXPECT_EQ(bandShare({0, 20, 0, 90}, {0}, 0), 0);
  EXPECT_EQ(bandShare({0, 20, 0, 90}, {}, 5), 0);
}

struct Wind {
  std::int32_t degrees;  // 0: variable
  double knots;
  std::int64_t hours = 1;
};

// A table of one panel of observations: the winds given (their sample and
// their counts), calm, missing and inconsistent hours.
WindTable tableOf(const std::vector<Wind>& winds, std::int64_t calm = 0, std::int64_t missing = 0,
                  const char* classes = "10,20,30") {
  TableShape shape;
  shape.sectors = 36;
  shape.units = SpeedUnit::Knots;
  shape.classes = *parseClassLimits(classes, SpeedUnit::Knots).classes;
  Tally tally(shape, TableSelection{});
  std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t> sample;
  const auto add = [&](WindKind kind, std::int32_t degrees, Speed speed) {
    WindHour h;
    h.time = {2020, 1, 1, 0};
    h.kind = kind;
    h.directionDegrees = degrees;
    h.speed = speed;
    tally.add(h);
  };
  for (const Wind& w : winds) {
    const Speed speed{std::llround(w.knots * 100), 100, SpeedUnit::Knots};
    for (std::int64_t i = 0; i < w.hours; ++i) {
      add(w.degrees == 0 ? WindKind::Variable : WindKind::Directional, w.degrees, speed);
    }
    sample[{w.degrees, speed.count}] += w.hours;
  }
  for (std::int64_t i = 0; i < calm; ++i) add(WindKind::Calm, 0, {});
  for (std::int64_t i = 0; i < missing; ++i) add(WindKind::Missing, 0, {});
  add(WindKind::Inconsistent, 0, {});
  WindTable table = tally.finish();
  WindSample s;
  for (const auto& [wind, hours] : sample) {
    s.winds.push_back({wind.first, Speed{wind.second, 100, SpeedUnit::Knots}, hours});
  }
  table.samples = {s};
  return table;
}

RunwayQuestion question(std::vector<double> headings, std::vector<double> limits,
                        bool best = false) {
  return {std::move(headings), std::move(limits), SpeedUnit::Knots, best};
}

TEST(RunwayCoverage, EachHourIsJudgedOnItsOwnWind) {
  struct Case {
    const char* what;
    Wind wind;
    double limit;
    bool covered;
  };
  const Case cases[] = {
      {"20 kt from 060 is a 10 kt crosswind: a tie is covered", {60, 20}, 10, true},
      {"... and above 9.9 kt", {60, 20}, 9.9, false},
      {"the same from the other end", {240, 20}, 10, true},
      {"and from 300, where the sine rounds above 10 kt", {300, 20}, 10, true},
      {"a headwind of any speed", {270, 60}, 1, true},
      {"a variable wind at the limit", {0, 10}, 10, true},
      {"a variable wind above it", {0, 10.01}, 10, false},
      {"a variable wind below it", {0, 3}, 10, true},
  };
  for (const Case& c : cases) {
    // The wind's hour, a calm hour (covered) and a missing and an
    // inconsistent hour (not in the base).
    const RunwayCoverage coverage =
        runwayCoverage(tableOf({c.wind}, 1, 1), question({90}, {c.limit}));
    ASSERT_EQ(coverage.method, CoverageMethod::Observations);
    const Coverage& runway = coverage.panels.at(0).limits.at(0).runways.at(0);
    EXPECT_EQ(runway.usable, 2) << c.what;
    EXPECT_EQ(runway.covered, c.covered ? 2 : 1) << c.what;
  }
}

TEST(RunwayCoverage, ASystemCoversAnHourThatAnyOfItsRunwaysCovers) {
  // 20 kt from 060: 10 kt across 090, 17.3 across 000; 20 kt from 010:
  // 19.7 across 090, 3.5 across 000; 30 kt from 045: 21.2 across both.
  const WindTable table = tableOf({{60, 20, 3}, {10, 20, 5}, {45, 30, 2}}, 10);
  const RunwayCoverage coverage = runwayCoverage(table, question({90, 0}, {10.5, 25}));
  const LimitCoverage& narrow = coverage.panels.at(0).limits.at(0);
  EXPECT_EQ(narrow.runways[0].covered, 13);
  EXPECT_EQ(narrow.runways[1].covered, 15);
  EXPECT_EQ(narrow.system.covered, 18);
  EXPECT_EQ(narrow.system.usable, 20);
  EXPECT_EQ(*narrow.system.percent(), 90);
  EXPECT_FALSE(narrow.system.meets95());
  const LimitCoverage& wide = coverage.panels.at(0).limits.at(1);
  EXPECT_EQ(wide.system.covered, 20);
  EXPECT_TRUE(wide.system.meets95());
}

TEST(RunwayCoverage, TheBestHeadingCoversMostAndTiesGoToTheSmallest) {
  // Winds of 25 kt from 070 and 080 and of 28 kt from 250: a heading h
  // covers all three at 10.5 kt when |h - 70| <= 22.03 (asin(10.5 / 28))
  // and |h - 80| <= 24.83; of the headings 056 to 092 that tie, 056.
  const WindTable along = tableOf({{70, 25, 40}, {250, 28, 30}, {80, 25, 5}}, 5);
  RunwayCoverage c = runwayCoverage(along, question({}, {10.5}, true));
  EXPECT_EQ(c.panels[0].limits[0].bestHeading, 56);
  EXPECT_EQ(c.panels[0].limits[0].best.covered, 80);
  // Added to a runway of 070 (which covers the 40 hours from 070), a heading
  // covers the 30 hours from 160 within 24.83 degrees of it and the 3 from
  // 300 within 24.83 degrees of 120: both from 136 to 144.
  const WindTable two = tableOf({{70, 25, 40}, {160, 25, 30}, {300, 25, 3}});
  c = runwayCoverage(two, question({70}, {10.5}, true));
  EXPECT_EQ(c.panels[0].limits[0].bestHeading, 136);
  EXPECT_EQ(c.panels[0].limits[0].best.covered, 73);
  EXPECT_EQ(c.panels[0].limits[0].system.covered, 40);
  // Calm and light winds alone: every heading covers all; the first wins.
  c = runwayCoverage(tableOf({{200, 3}}, 4), question({}, {10.5}, true));
  EXPECT_EQ(c.panels[0].limits[0].bestHeading, 0);
  // The same search on the table: the hours spread over the cells 065-075,
  // 075-085 and 245-255 of 20 to 30 kt, covered whole when the far corner
  // of each is within the limit: |h - 80| + 5 <= asin(10.5 / 30) = 20.49,
  // from 065; at 13 kt (25.68 degrees) from 060. A heading of less covers less.
  WindTable table = along;
  table.samples.clear();
  c = runwayCoverage(table, question({}, {10.5, 13}, true));
  ASSERT_EQ(c.method, CoverageMethod::Table);
  EXPECT_EQ(c.panels[0].limits[0].bestHeading, 65);
  EXPECT_EQ(c.panels[0].limits[1].bestHeading, 60);
  EXPECT_NEAR(c.panels[0].limits[0].best.covered, 80, 1e-9);
  const RunwayCoverage before = runwayCoverage(table, question({64}, {10.5}));
  EXPECT_LT(before.panels[0].limits[0].runways[0].covered, 80 - 1e-6);
}

// The search against trying each whole-degree heading as a runway of its
// own (added to the system when one is given), by both methods, on random
// winds: the same coverage of the best, the smallest heading of the ties;
// a system covers at least what each of its runways does, and more limit
// covers no less.
TEST(RunwayCoverage, TheSearchIsTheBestOfEveryHeadingTried) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> pick(0, 359);
  for (int trial = 0; trial < 6; ++trial) {
    std::vector<Wind> winds;
    for (int i = 0; i < 200; ++i) {
      const std::int32_t d = trial % 2 ? 10 * (1 + pick(random) % 36) : 1 + pick(random);
      winds.push_back(
          {pick(random) % 25 == 0 ? 0 : d, 1 + pick(random) / 12.0, 1 + pick(random) % 3});
    }
    WindTable observed = tableOf(winds, pick(random) % 20);
    WindTable table = observed;
    table.samples.clear();
    const std::vector<double> limits{10.5, 13, 20};
    const std::vector<double> system =
        trial < 3 ? std::vector<double>{} : std::vector<double>{33.5};
    for (const WindTable* t : {&observed, &table}) {
      RunwayQuestion q = question(system, limits, true);
      const PanelCoverage found = runwayCoverage(*t, q).panels.at(0);
      for (std::size_t l = 0; l < limits.size(); ++l) {
        double most = -1;
        std::int32_t first = -1;
        for (std::int32_t h = 0; h < 180; ++h) {
          std::vector<double> with = system;
          with.push_back(h);
          const LimitCoverage c = runwayCoverage(*t, question(with, limits)).panels[0].limits[l];
          for (const Coverage& r : c.runways) EXPECT_GE(c.system.covered, r.covered - 1e-9);
          if (c.system.covered > most + 1e-9) {
            most = c.system.covered;
            first = h;
          }
        }
        EXPECT_NEAR(found.limits[l].best.covered, most, 1e-9) << trial << " limit " << limits[l];
        EXPECT_EQ(found.limits[l].bestHeading, first) << trial << " limit " << limits[l];
        if (l > 0) {
          EXPECT_GE(found.limits[l].best.covered, found.limits[l - 1].best.covered);
        }
      }
    }
  }
}

// Hours spread evenly over the disc of radius 30 kt (speed sqrt of a uniform
// share, whole-degree directions), counted as observations and read as a
// table: the template method's assumption holds within each cell, so both
// agree to the sampling noise.
TEST(RunwayCoverage, TheTemplateMethodAgreesWithUniformObservations) {
  std::mt19937 random(20261225);
  std::uniform_real_distribution<double> share(0, 1);
  std::uniform_int_distribution<std::int32_t> degrees(1, 360);
  std::vector<Wind> winds;
  for (int i = 0; i < 60000; ++i) winds.push_back({degrees(random), 30 * std::sqrt(share(random))});
  for (const char* classes : {"4,7,11,17,22", "10,20"}) {
    const WindTable observed = tableOf(winds, 500, 0, classes);
    WindTable table = observed;
    table.samples.clear();
    const RunwayQuestion q = question({0, 37, 90, 135}, {10.5, 13, 16, 20});
    const RunwayCoverage a = runwayCoverage(observed, q);
    const RunwayCoverage b = runwayCoverage(table, q);
    ASSERT_EQ(a.method, CoverageMethod::Observations);
    ASSERT_EQ(b.method, CoverageMethod::Table);
    for (std::size_t l = 0; l < q.limits.size(); ++l) {
      const LimitCoverage& x = a.panels[0].limits[l];
      const LimitCoverage& y = b.panels[0].limits[l];
      for (std::size_t r = 0; r < q.headings.size(); ++r) {
        EXPECT_NEAR(*x.runways[r].percent(), *y.runways[r].percent(), 0.5)
            << classes << " limit " << q.limits[l] << " runway " << q.headings[r];
      }
      EXPECT_NEAR(*x.system.percent(), *y.system.percent(), 0.5) << classes;
    }
  }
}

// A constructed check, not a citation: the result follows from first
// principles and is worked by hand here. A table of 4 sectors with one
// class below 20 kt (the largest speed 20 kt), 100 hours in each sector,
// 100 calm hours and 20 variable hours of the class; runway 000, limit 10
// kt. Spread evenly over the disc of radius 20, the hours within 10 kt of
// the line are the strip's share of the disc, 2 (sqrt 3 + 2 pi / 3) 100 /
// (400 pi) = sqrt(3) / (2 pi) + 1/3 = 0.609 00; the variable hours are
// covered in the share of the class's speeds below 10, one half. Coverage:
// (400 x 0.609 00 + 100 + 10) / 520 = 68.00 %.
TEST(RunwayCoverage, AWorkedExampleOfTheTemplateMethod) {
  TableShape shape;
  shape.sectors = 4;
  shape.units = SpeedUnit::Knots;
  shape.classes = *parseClassLimits("20", SpeedUnit::Knots).classes;
  WindTable table;
  table.shape = shape;
  table.maxSpeed = Speed{20, 1, SpeedUnit::Knots};
  PanelCounts p;
  p.key = "all";
  p.eighths = {100 * kEighths, 0, 100 * kEighths, 0, 100 * kEighths, 0, 100 * kEighths, 0};
  p.calm = 100;
  p.variable = 20;
  p.variableByClass = {20, 0};
  table.panels = {p};
  // The hours above 20 kt are in the open class, here empty.
  const RunwayCoverage c = runwayCoverage(table, question({0}, {10}));
  const double strip = std::sqrt(3.0) / (2 * kPi) + 1.0 / 3;
  EXPECT_NEAR(strip, 0.60900, 1e-5);
  EXPECT_NEAR(*c.panels[0].limits[0].runways[0].percent(), 100 * (400 * strip + 110) / 520, 1e-9);
  EXPECT_NEAR(*c.panels[0].limits[0].runways[0].percent(), 68.00, 0.005);
}

TEST(RunwayCoverage, AHeadingIsALineEitherEndAlike) {
  for (const auto& [given, line] : std::vector<std::pair<double, double>>{
           {0, 0}, {90, 90}, {270, 90}, {360, 0}, {-3.5, 176.5}, {183, 3}}) {
    EXPECT_DOUBLE_EQ(runwayLine(given), line) << given;
  }
}

}  // namespace
}  // namespace windclim
