// The tally: sectors and their edges, the ten-degree split, exact speed
// classes in every unit, the year of an hour, the five kinds of hour.
#include "windclim/tally/tally.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "windclim/tally/panels.h"
#include "windclim/tally/sectors.h"
#include "windclim/tally/selection.h"
#include "windclim/tally/speed_classes.h"

namespace windclim {
namespace {

// Builds the table layout that the tally tests share. The five default limits make six classes,
// numbered 0 to 5. The limits must parse, because the result is dereferenced without a check.
TableShape shapeOf(std::int32_t sectors, Split split, PanelBy by = PanelBy::None,
                   const char* limits = "1.6,3.4,5.5,8.0,10.8",
                   SpeedUnit unit = SpeedUnit::MetresPerSecond) {
  TableShape shape;
  shape.sectors = sectors;
  shape.split = split;
  shape.units = unit;
  shape.classes = *parseClassLimits(limits, unit).classes;
  shape.by = by;
  return shape;
}

// Makes one hour of wind with a known direction. The tenDegree flag matters as much as the
// degrees: 10 with the flag is a ten-degree code, while 10 without it may be a whole degree,
// depending on the other hours of the run.
WindHour directional(std::int32_t degrees, bool tenDegree, Speed speed,
                     HourTime time = {2020, 6, 1, 12}) {
  WindHour h;
  h.time = time;
  h.kind = WindKind::Directional;
  h.directionDegrees = degrees;
  h.tenDegreeResolution = tenDegree;
  h.speed = speed;
  return h;
}

// 5 x 0.51444 = 2.5722 m/s, which lies in class 1 of the default limits (1.6 to 3.4) and above
// both calm thresholds used below, so such an hour stays directional.
const Speed kFiveKnots{5, 1, SpeedUnit::Knots};

// The sector totals (over classes) of the only panel, in eighths.
std::vector<std::int64_t> sectorTotals(const WindTable& t) {
  // The counts are stored sector by sector with the classes running fastest, so dividing an index
  // by the class count gives the sector: with six classes, index 13 is sector 2, class 1.
  const std::size_t classes = t.shape.classes.count();
  std::vector<std::int64_t> totals(std::size_t(t.shape.sectors), 0);
  for (std::size_t i = 0; i < t.panels.at(0).eighths.size(); ++i) {
    totals[i / classes] += t.panels[0].eighths[i];
  }
  return totals;
}

TEST(Sectors, ADirectionOnAnEdgeBelongsToTheClockwiseSector) {
  struct Case {
    std::int32_t sectors, degrees, sector;
  };
  // Whole-degree edges: 4 sectors at 45 and 315, 8 at 22.5 (none whole, so
  // the degrees around it), 12 at 15 and 345, 16 at 11.25, 36 at 5 and 355.
  const Case cases[] = {
      {4, 0, 0},     {4, 44, 0},   {4, 45, 1},    {4, 314, 3},  {4, 315, 0},   {4, 360, 0},
      {8, 22, 0},    {8, 23, 1},   {8, 337, 7},   {8, 338, 0},  {12, 14, 0},   {12, 15, 1},
      {12, 344, 11}, {12, 345, 0}, {16, 11, 0},   {16, 12, 1},  {16, 348, 15}, {16, 349, 0},
      {36, 4, 0},    {36, 5, 1},   {36, 354, 35}, {36, 355, 0}, {36, 180, 18}, {16, 180, 8},
  };
  // North straddles 0, so its two edges are the ones that test wrapping: with 16 sectors it runs
  // from 348.75 to 11.25, hence 348 is sector 15, 349 is 0, 11 is 0 and 12 is 1.
  for (const Case& c : cases) {
    const SectorLayout layout(c.sectors, Split::Proportional);
    EXPECT_EQ(layout.sectorOfDegrees(c.degrees), c.sector)
        << c.degrees << " degrees in " << c.sectors << " sectors";
  }
}

TEST(Sectors, EveryEdgeOfEverySectorCount) {
  // The edge between sector s-1 and s lies at (2s - 1) * 180 / n degrees:
  // on it, and just past it, is s; just before it is s - 1.
  for (const std::int32_t n : kSectorCounts) {
    const SectorLayout layout(n, Split::Proportional);
    for (std::int32_t s = 0; s < n; ++s) {
      // Scaling by n keeps the edge an integer. Adding 360 * n keeps the remainder from going
      // negative for sector 0: with n = 16 it is -180 + 5760 = 5580, which is 348.75 degrees. The
      // result is an odd multiple of 180, so it is never 0 and the subtraction below cannot go
      // negative.
      const std::int32_t edgeTimesN = ((2 * s - 1) * 180 + 360 * n) % (360 * n);  // degrees * n
      const std::int32_t below = (edgeTimesN - 1) / n;     // the last whole degree before it
      // Rounds up where the line above rounds down. For 16 sectors and s = 1 the edge is 180 / 16
      // = 11.25, giving 11 below and 12 from; for 4 sectors it is exactly 45, giving 44 and 45.
      const std::int32_t from = (edgeTimesN + n - 1) / n;  // the first at or after it
      // Adding n first makes the sector before 0 the last one, n - 1.
      const std::int32_t before = (s + n - 1) % n;
      EXPECT_EQ(layout.sectorOfDegrees(from), s) << n << " sectors, edge of " << s;
      if (edgeTimesN % n == 0) {
        EXPECT_EQ(layout.sectorOfDegrees(below), before) << n << " sectors, edge of " << s;
      } else {
        EXPECT_EQ(layout.sectorOfDegrees(edgeTimesN / n), before) << n << " sectors, " << s;
      }
      // Exact equality is meant: edges such as 22.5 and 11.25 have an exact binary form, so no
      // tolerance is needed.
      EXPECT_EQ(layout.fromDegrees(s), double(edgeTimesN) / n) << n << " sectors, " << s;
    }
  }
}

TEST(Sectors, TenDegreeCodesAreWholeIn4And12And36SectorsAndSplitIn8And16) {
  // Each code's shares add to a whole hour; 4, 12 and 36 sectors never split.
  for (const std::int32_t n : kSectorCounts) {
    const SectorLayout layout(n, Split::Proportional);
    // Counts the codes that land in each sector. A single share per code would not reveal a code
    // put in the wrong sector, but an uneven count does: 9, 3 or 1 codes are due for 4, 12 or 36
    // sectors.
    std::vector<int> codesPerSector(std::size_t(n), 0);
    for (std::int32_t code = 1; code <= 36; ++code) {
      std::int64_t sum = 0;
      for (const CodeShare& s : layout.sharesOfCode(code)) sum += s.eighths;
      EXPECT_EQ(sum, kEighths) << "code " << code << ", " << n << " sectors";
      if (n == 4 || n == 12 || n == 36) {
        // Has to be an ASSERT, since the next line reads element 0 and must not run on an empty
        // list.
        ASSERT_EQ(layout.sharesOfCode(code).size(), 1u) << "code " << code << ", " << n;
        ++codesPerSector[std::size_t(layout.sharesOfCode(code)[0].sector)];
      }
    }
    if (n == 4 || n == 12 || n == 36) {
      for (const int c : codesPerSector) EXPECT_EQ(c, 36 / n) << n << " sectors";
    }
  }
  // Code 1 (5-15 degrees) against the 16-sector edge at 11.25: 5/8 N, 3/8 NNE;
  // code 2 (15-25) against the 8-sector edge at 22.5: 6/8 N, 2/8 NE.
  const SectorLayout sixteen(16, Split::Proportional), eight(8, Split::Proportional);
  // Code 1 spans 10 degrees, of which 5 to 11.25 is 6.25, or 5/8, before the edge. The shares are
  // expected in clockwise order, the sector before the edge first.
  ASSERT_EQ(sixteen.sharesOfCode(1).size(), 2u);
  EXPECT_EQ(sixteen.sharesOfCode(1)[0].sector, 0);
  EXPECT_EQ(sixteen.sharesOfCode(1)[0].eighths, 5);
  EXPECT_EQ(sixteen.sharesOfCode(1)[1].sector, 1);
  EXPECT_EQ(sixteen.sharesOfCode(1)[1].eighths, 3);
  ASSERT_EQ(eight.sharesOfCode(2).size(), 2u);
  EXPECT_EQ(eight.sharesOfCode(2)[0].eighths, 6);
  EXPECT_EQ(eight.sharesOfCode(2)[1].eighths, 2);
  // Code 36 (355-5) lies whole in north for every count.
  for (const std::int32_t n : kSectorCounts) {
    const SectorLayout layout(n, Split::Proportional);
    ASSERT_EQ(layout.sharesOfCode(36).size(), 1u);
    EXPECT_EQ(layout.sharesOfCode(36)[0].sector, 0);
  }
}

TEST(Sectors, AWindGoesByItsCodeUnlessSomeDirectionIsNotAMultipleOfTen) {
  // 16 sectors: 10 degrees stands for code 1 (5-15) while the directions
  // are codes or multiples of ten, split 5/8 N and 3/8 NNE; among whole
  // degrees it lies whole in N (the edge is at 11.25), 12 whole in NNE.
  struct Case {
    std::int32_t degrees;
    DirectionResolution resolution;
    std::vector<std::pair<std::int32_t, std::int64_t>> shares;  // sector, eighths
  };
  // The same 10 degrees is expected to give two different answers from one layout, so the
  // resolution passed in decides the split, not the number alone.
  const Case cases[] = {
      {10, DirectionResolution::TenDegreeCodes, {{0, 5}, {1, 3}}},
      {10, DirectionResolution::MultiplesOfTen, {{0, 5}, {1, 3}}},
      {10, DirectionResolution::Degrees, {{0, 8}}},
      {12, DirectionResolution::Degrees, {{1, 8}}},
      {360, DirectionResolution::Degrees, {{0, 8}}},
      {360, DirectionResolution::TenDegreeCodes, {{0, 8}}},
  };
  const SectorLayout layout(16, Split::Proportional);
  for (const Case& c : cases) {
    // Copied into pairs so that one comparison covers the number of shares, their order and their
    // sizes.
    std::vector<std::pair<std::int32_t, std::int64_t>> shares;
    for (const CodeShare& share : layout.sharesOf(c.degrees, c.resolution)) {
      shares.emplace_back(share.sector, share.eighths);
    }
    EXPECT_EQ(shares, c.shares) << c.degrees << " degrees, " << nameOf(c.resolution);
  }
}

TEST(Sectors, UniformCodesGiveEqualSectorsWithTheSplitAndUnevenOnesWithout) {
  for (const std::int32_t n : {8, 16}) {
    for (const Split split : {Split::Proportional, Split::None}) {
      Tally tally(shapeOf(n, split), TableSelection{});
      // Feeds each of the 36 codes once, the uniform wind rose against which any bias between
      // sectors shows.
      for (std::int32_t code = 1; code <= 36; ++code) {
        tally.add(directional(code * 10, true, kFiveKnots));
      }
      const WindTable t = tally.finish();
      EXPECT_EQ(t.resolution, DirectionResolution::TenDegreeCodes);
      const std::vector<std::int64_t> totals = sectorTotals(t);
      // Splitting may move eighths between sectors but must neither lose nor add them: 36 hours
      // are 288 eighths in both modes.
      EXPECT_EQ(std::accumulate(totals.begin(), totals.end(), std::int64_t{0}), 36 * kEighths);
      if (split == Split::Proportional) {
        // An equal share is 288 / 16 = 18 eighths, or 288 / 8 = 36.
        for (const std::int64_t total : totals) EXPECT_EQ(total, 36 * kEighths / n) << n;
      } else {
        // 16 sectors: N, E, S and W three codes, the others two; 8: five and four.
        const std::int64_t most = n == 16 ? 3 : 5;
        // The sectors at multiples of n / 4 are N, E, S and W. With 16 sectors, directions 350,
        // 360 and 10 fall in N but only 20 and 30 in NNE, and 4 x 3 + 12 x 2 = 36 codes; with 8, 4
        // x 5 + 4 x 4 = 36.
        for (std::int32_t s = 0; s < n; ++s) {
          EXPECT_EQ(totals[std::size_t(s)], (s % (n / 4) == 0 ? most : most - 1) * kEighths);
        }
        // Only the fragment with the number is looked for, so the rest of the warning can be
        // reworded without touching this test.
        EXPECT_NE(
            SectorLayout(n, split).unevenCodesWarning().find("N,E,S,W get " + std::to_string(most)),
            std::string::npos);
      }
    }
  }
}

TEST(Sectors, WholeDegreesGoToTheSectorOfTheirDirectionAndSayWhichResolution) {
  Tally tally(shapeOf(16, Split::Proportional), TableSelection{});
  // One direction that is not a multiple of ten settles the resolution for the whole run, so the
  // 10 added next is counted whole in N.
  tally.add(directional(12, false, kFiveKnots));  // NNE, not split
  tally.add(directional(10, false, kFiveKnots));  // N, not split, in this run
  WindTable t = tally.finish();
  EXPECT_EQ(t.resolution, DirectionResolution::Degrees);
  EXPECT_EQ(sectorTotals(t)[0], kEighths);
  EXPECT_EQ(sectorTotals(t)[1], kEighths);

  // The same 10 degrees without a 12 beside it is taken for a rounded direction and split 5 to 3.
  // How an hour is shared out therefore depends on the whole run and not on that hour alone.
  Tally tens(shapeOf(16, Split::Proportional), TableSelection{});
  tens.add(directional(10, false, kFiveKnots));
  t = tens.finish();
  EXPECT_EQ(t.resolution, DirectionResolution::MultiplesOfTen);
  EXPECT_EQ(sectorTotals(t)[0], 5);
  EXPECT_EQ(sectorTotals(t)[1], 3);
}

TEST(SpeedClasses, ASpeedEqualToALimitIsInTheHigherClassInEveryUnit) {
  struct Case {
    const char* limit;
    SpeedUnit limitUnit;
    Speed speed;
    std::size_t expected;  // class with the one limit: 0 below, 1 at or above
  };
  using U = SpeedUnit;
  // A speed is the fraction count / per in its unit, so pairs differing in the last decimal can be
  // told apart without rounding. Here 1 knot is 0.51444 m/s and 1 mile per hour 0.44704 m/s:
  // 51444/100000 m/s reaches a limit of 1 knot and 51443/100000 does not.
  const Case cases[] = {
      {"0.51444", U::MetresPerSecond, {1, 1, U::Knots}, 1},
      {"0.51443", U::MetresPerSecond, {1, 1, U::Knots}, 1},
      {"0.51445", U::MetresPerSecond, {1, 1, U::Knots}, 0},
      {"2.05776", U::MetresPerSecond, {4, 1, U::Knots}, 1},  // 4 x 0.51444 exactly
      {"1", U::Knots, {51444, 100000, U::MetresPerSecond}, 1},
      {"1", U::Knots, {51443, 100000, U::MetresPerSecond}, 0},
      {"1", U::MilesPerHour, {44704, 100000, U::MetresPerSecond}, 1},
      {"1", U::MilesPerHour, {44703, 100000, U::MetresPerSecond}, 0},
      {"3.6", U::KilometresPerHour, {1, 1, U::MetresPerSecond}, 1},
      {"3.6", U::KilometresPerHour, {999999, 1000000, U::MetresPerSecond}, 0},
      {"1.852", U::KilometresPerHour, {1, 1, U::Knots}, 0},  // a knot is 1.851984 km/h here
      {"1.851984", U::KilometresPerHour, {1, 1, U::Knots}, 1},
      {"7", U::Knots, {7, 1, U::Knots}, 1},
      {"7", U::Knots, {69, 10, U::Knots}, 0},
      {"1.15076", U::MilesPerHour, {1, 1, U::Knots}, 1},  // 0.51444 / 0.44704 = 1.1507695...
      {"1.15077", U::MilesPerHour, {1, 1, U::Knots}, 0},
  };
  for (const Case& c : cases) {
    const ParsedClasses parsed = parseClassLimits(c.limit, c.limitUnit);
    ASSERT_TRUE(parsed.classes) << c.limit;
    EXPECT_EQ(parsed.classes->classOf(c.speed), c.expected)
        << c.speed.count << "/" << c.speed.per << " " << nameOf(c.speed.unit) << " against "
        << c.limit << " " << nameOf(c.limitUnit);
  }
}

TEST(SpeedClasses, LimitsMustBeDecimalsAboveZeroThatIncrease) {
  // Covers an empty list, zero, a repeat, a decrease, a malformed number, a sign, an empty item
  // and letters. 1.0000001 has seven decimals and is refused, whereas the six of 1.851984 are
  // accepted above.
  for (const char* bad : {"", "0", "1,1", "2,1", "1.5.2", "-1", "1,,2", "1.0000001", "x"}) {
    EXPECT_FALSE(parseClassLimits(bad, SpeedUnit::MetresPerSecond).classes) << bad;
  }
  for (const SpeedUnit unit : {SpeedUnit::MetresPerSecond, SpeedUnit::Knots,
                               SpeedUnit::MilesPerHour, SpeedUnit::KilometresPerHour}) {
    const ParsedClasses parsed = parseClassLimits(defaultClassLimits(unit), unit);
    ASSERT_TRUE(parsed.classes);
    // Six classes mean five limits, the same number in each unit.
    EXPECT_EQ(parsed.classes->count(), 6u);
  }
}

TEST(Selection, AWrappingWindowCountsItsEarlyMonthsInTheFollowingYear) {
  Selection djf;
  djf.months = parseMonths("12-02");
  djf.years = parseYears("2015-2015");
  // A window that wraps belongs to the year in which it ends: December 2014 counts as 2015, so it
  // is selected, while December 2015 counts as 2016 and February 2014 as 2014, and both fall
  // outside.
  EXPECT_TRUE(djf.selects({2014, 12, 1, 0}));
  EXPECT_TRUE(djf.selects({2015, 2, 28, 23}));
  EXPECT_FALSE(djf.selects({2015, 12, 1, 0}));
  EXPECT_FALSE(djf.selects({2014, 2, 1, 0}));
  EXPECT_FALSE(djf.selects({2015, 3, 1, 0}));
  EXPECT_EQ(djf.climateYear({2014, 11, 1, 0}), 2014);  // not in the window: its own year

  Selection seasons;
  // Moves December on without any month window, so that a winter of December to February stays in
  // one year.
  seasons.decemberInNextYear = true;
  EXPECT_EQ(seasons.climateYear({2015, 12, 1, 0}), 2016);
  EXPECT_EQ(seasons.climateYear({2015, 11, 30, 0}), 2015);

  Selection night;
  night.hours = parseHours("22-04");
  // Both ends of the window are included, and hour 24 is accepted just as hour 0 is.
  for (const std::int32_t h : {22, 23, 0, 4, 24}) EXPECT_TRUE(night.selects({2020, 1, 1, h})) << h;
  for (const std::int32_t h : {5, 12, 21}) EXPECT_FALSE(night.selects({2020, 1, 1, h})) << h;

  // Unlike months and hours, a range of years cannot wrap, so 2024-2015 is refused.
  for (const char* bad : {"15-2024", "2024-2015", "20155", "2015-", "abcd"}) {
    EXPECT_FALSE(parseYears(bad)) << bad;
  }
  EXPECT_FALSE(parseMonths("13-02"));
  EXPECT_FALSE(parseMonths("00-02"));
  EXPECT_FALSE(parseHours("22-24"));
}

TEST(Tally, DecemberToFebruaryOverSeveralYearsCountsEveryWinter) {
  TableSelection selection;
  selection.hours.months = parseMonths("12-02");
  selection.hours.years = parseYears("2015-2017");
  Tally tally(shapeOf(16, Split::Proportional, PanelBy::Year), selection);
  // The data starts before the selected years and runs past them, so winters at both ends have to
  // be cut off: December 2013 counts as 2014 and December 2017 as 2018, and neither may appear.
  for (std::int32_t year = 2013; year <= 2018; ++year) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      tally.add(directional(90, true, kFiveKnots, {year, month, 15, 12}));
    }
  }
  const WindTable t = tally.finish();
  ASSERT_EQ(t.panels.size(), 3u);
  // With one hour a month, each winter holds exactly its December, January and February.
  for (const PanelCounts& p : t.panels) EXPECT_EQ(p.hoursEighths(), 3 * kEighths) << p.key;
  EXPECT_EQ(t.panels[0].key, "2015");
  EXPECT_EQ(hourText(*t.firstHour), "2014-12-15T12");
  EXPECT_EQ(hourText(*t.lastHour), "2017-02-15T12");
}

TEST(Tally, EveryHourIsExactlyOneOfFiveKindsAndEveryPanelIsShown) {
  TableSelection selection;
  selection.calmBelow = parseSpeed("1", SpeedUnit::MetresPerSecond);
  Tally tally(shapeOf(16, Split::Proportional, PanelBy::Hour), selection);
  const HourTime morning{2020, 1, 1, 7};
  WindHour calm, variable, slowVariable, missing, inconsistent;
  calm.kind = WindKind::Calm;
  variable.kind = slowVariable.kind = WindKind::Variable;
  variable.speed = Speed{12, 1, SpeedUnit::Knots};
  slowVariable.speed = Speed{5, 10, SpeedUnit::MetresPerSecond};
  missing.kind = WindKind::Missing;
  inconsistent.kind = WindKind::Inconsistent;
  for (WindHour* h : {&calm, &variable, &slowVariable, &missing, &inconsistent}) {
    h->time = morning;
    tally.add(*h);
  }
  tally.add(directional(270, true, kFiveKnots, morning));
  tally.add(directional(270, true, Speed{1, 1, SpeedUnit::Knots}, morning));  // below 1 m/s
  const WindTable t = tally.finish();
  ASSERT_EQ(t.panels.size(), 8u);
  // Hour panels are three hours wide, so hour 7 falls in panel 7 / 3 = 2.
  const PanelCounts& p = t.panels[2];
  EXPECT_EQ(p.key, "06-08");
  EXPECT_EQ(p.directionalEighths(), kEighths);
  // The calm itself, the variable hour at 0.5 m/s and the directional one at 1 knot (0.51444 m/s),
  // since the last two are below the 1 m/s threshold.
  EXPECT_EQ(p.calm, 3);
  EXPECT_EQ(p.variable, 1);
  EXPECT_EQ(p.variableByClass[3], 1);  // 12 knots = 6.17 m/s
  EXPECT_EQ(p.missing, 1);
  EXPECT_EQ(p.inconsistent, 1);
  EXPECT_EQ(p.hoursEighths(), 7 * kEighths);
  // Usable hours leave out the missing and the inconsistent one: 1 directional + 3 calm + 1
  // variable = 5 of the 7.
  EXPECT_EQ(p.usableEighths(), 5 * kEighths);
  for (std::size_t i = 0; i < 8; ++i) {
    if (i != 2) {
      EXPECT_EQ(t.panels[i].hoursEighths(), 0) << t.panels[i].key;
    }
  }
  // The largest speed keeps the unit it was given in, so it reads 12 (knots) and not 6.17.
  EXPECT_EQ(decimalText(*t.maxSpeed), "12");
}

}  // namespace
}  // namespace windclim

namespace windclim {
namespace {

TEST(Sample, KeepsEachUsableHourByItsExactWindAndChangesNothingOfTheTable) {
  const Speed tenths{25, 10, SpeedUnit::MetresPerSecond};        // 2.5 m/s
  const Speed hundredths{250, 100, SpeedUnit::MetresPerSecond};  // the same, spelt otherwise
  std::vector<WindHour> hours{directional(360, true, kFiveKnots), directional(0, true, kFiveKnots),
                              directional(90, false, tenths), directional(90, false, hundredths),
                              directional(90, false, Speed{3, 10, SpeedUnit::MetresPerSecond})};
  WindHour variable = directional(0, false, Speed{12, 1, SpeedUnit::Knots});
  variable.kind = WindKind::Variable;
  WindHour calm;
  calm.time = {2020, 6, 1, 12};
  calm.kind = WindKind::Calm;
  hours.insert(hours.end(), {variable, calm});
  TableSelection selection;
  selection.calmBelow = Speed{5, 10, SpeedUnit::MetresPerSecond};  // 0.3 m/s becomes a calm

  // Two tallies get the same hours and differ only in the last argument, which turns sampling on;
  // comparing their tables shows that sampling leaves the counts alone.
  Tally plain(shapeOf(16, Split::Proportional), selection);
  Tally sampled(shapeOf(16, Split::Proportional), selection, true);
  for (const WindHour& h : hours) {
    plain.add(h);
    sampled.add(h);
  }
  const WindTable a = plain.finish(), b = sampled.finish();
  EXPECT_TRUE(a.samples.empty());
  EXPECT_EQ(a.panels.at(0).eighths, b.panels.at(0).eighths);
  EXPECT_EQ(a.panels[0].variableByClass, b.panels[0].variableByClass);
  EXPECT_EQ(b.panels[0].calm, 2);

  ASSERT_EQ(b.samples.size(), 1u);
  const std::vector<SampleWind>& w = b.samples[0].winds;
  // Seven hours become three winds: the two calms are left out, and the other five merge where
  // direction and speed are equal in value, so 25/10 and 250/100 are one speed.
  ASSERT_EQ(w.size(), 3u);
  // The winds come in order of degrees. North is kept as 360 even when given as 0, which leaves 0
  // free for variable winds.
  EXPECT_EQ(w[0].degrees, 0);  // the variable hour
  EXPECT_EQ(w[0].hours, 1);
  EXPECT_EQ(w[1].degrees, 90);  // 2.5 m/s twice, one wind
  EXPECT_EQ(decimalText(w[1].speed), "2.5");
  EXPECT_EQ(w[1].hours, 2);
  EXPECT_EQ(w[2].degrees, 360);  // north, given as 0 and as 360
  EXPECT_EQ(w[2].hours, 2);
}

// The tally works out what the selection makes of a month once, when the
// month changes: the hours it counts, their panels, years, first and last
// hour and largest speed must be those of Selection::selects and
// climateYear applied to each hour, for windows that wrap or not, every
// panel kind, hours 0 to 24 and beyond, and months met in runs, again
// later, and one hour at a time.
TEST(Tally, CountsEachHourAsTheSelectionOfThatHourSays) {
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing round
  // can be repeated.
  std::mt19937 rng(7);
  const auto below = [&](int n) { return std::int32_t(rng() % unsigned(n)); };
  // 10-09 takes in all twelve months and yet wraps, so it drops nothing but still moves October to
  // December into the following year.
  const char* const months[] = {"12-02", "03-05", "11-03", "06", "10-09"};
  const char* const hours[] = {"22-04", "06-18", "00", "23-22"};
  const Speed speeds[] = {
      {25, 10, SpeedUnit::MetresPerSecond}, {3, 1, SpeedUnit::MetresPerSecond},
      {30, 10, SpeedUnit::MetresPerSecond}, {7, 1, SpeedUnit::Knots},
      {41, 10, SpeedUnit::MetresPerSecond}, {8, 1, SpeedUnit::KilometresPerHour}};
  // Stops after the first round that fails, so that one fault does not flood the output.
  for (int round = 0; round < 300 && !HasFailure(); ++round) {
    TableSelection selection;
    if (below(2)) selection.hours.months = parseMonths(months[below(5)]);
    if (below(2)) selection.hours.hours = parseHours(hours[below(4)]);
    if (below(2)) selection.hours.years = parseYears(below(2) ? "2015-2016" : "2014");
    // Relies on the panel kinds having the values 0 to 4; a further kind is tested only if the 5
    // is raised.
    const PanelBy by = PanelBy(below(5));
    Selection rule = selection.hours;
    // Set on the copy only. The tally gets the selection without the flag and must apply it by
    // itself for season panels.
    if (by == PanelBy::Season) rule.decemberInNextYear = true;
    Tally tally(shapeOf(16, Split::Proportional, by), selection);

    std::map<std::string, std::int64_t> expected;
    std::optional<std::int64_t> first, last;
    std::optional<Speed> fastest;
    HourTime time{2013, 1, 1, 0};
    for (int i = 0; i < 400; ++i) {
      // About one hour in four jumps to another date, backwards as well as forwards, which makes
      // both runs within a month and returns to an earlier one. Days stop at 28 so that each month
      // has them.
      if (below(4) == 0) time = {2013 + below(4), 1 + below(12), 1 + below(28), 0};  // a jump
      time.hour = below(20) == 0 ? 25 + below(3) : below(25);
      const Speed speed = speeds[below(6)];
      tally.add(directional(10 * (1 + below(36)), true, speed, time));
      // The tally has already been given the hour; only the expected result passes over it.
      if (!rule.selects(time)) continue;
      const std::int32_t year = rule.climateYear(time);
      ++expected[keyOf(by, slotOf(by, time, year))];
      if (!first || time.ordinal() < *first) first = time.ordinal();
      if (!last || time.ordinal() > *last) last = time.ordinal();
      // Strictly greater, so of equal speeds the first one met stays. That shows in rounds whose
      // fastest wind is 3 m/s, which occurs both as 3/1 and as 30/10.
      if (!fastest || compareSpeeds(speed, *fastest) > 0) fastest = speed;
    }
    const WindTable t = tally.finish();
    std::map<std::string, std::int64_t> counted;
    for (const PanelCounts& p : t.panels) {
      // The table can hold panels without hours, while the expected map has only keys that were
      // counted, so empty panels are left out before comparing.
      if (p.hoursEighths() != 0) counted[p.key] = p.hoursEighths() / kEighths;
    }
    EXPECT_EQ(counted, expected) << round;
    ASSERT_EQ(t.firstHour.has_value(), first.has_value()) << round;
    if (!first) continue;
    EXPECT_EQ(t.firstHour->ordinal(), *first) << round;
    EXPECT_EQ(t.lastHour->ordinal(), *last) << round;
    ASSERT_TRUE(t.maxSpeed) << round;
    // Compares the parts of the fraction and not its value, so that keeping 30/10 where 3/1 came
    // first would fail.
    EXPECT_EQ(t.maxSpeed->count, fastest->count) << round;
    EXPECT_EQ(t.maxSpeed->per, fastest->per) << round;
    EXPECT_EQ(t.maxSpeed->unit, fastest->unit) << round;
  }
}

}  // namespace
}  // namespace windclim
