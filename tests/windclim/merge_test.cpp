// The merge: the table of several disjoint inputs equals, exactly, the
// merge of their tables read back from JSON, whatever the split of the
// hours; tables that differ in shape are refused with the difference named.
#include "windclim/tally/merge.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "windclim/inputs/table_json_reader.h"
#include "windclim/output/table_json.h"
#include "windclim/tally/tally.h"

namespace windclim {
namespace {

// Days stop at 28 so that every month has them, and hours run from 0 to 24, both ends included.
// Every kind gets a direction and a speed, even a calm or a missing wind.
WindHour randomHour(std::mt19937& random, bool tenDegree) {
  std::uniform_int_distribution<int> pick(0, 99);
  WindHour h;
  h.time = {2010 + pick(random) % 7, 1 + pick(random) % 12, 1 + pick(random) % 28,
            pick(random) % 25};
  h.station = 1000 + pick(random) % 3;
  // Of ten equal draws six are directional, and each other kind has one.
  const int kind = pick(random) % 10;
  h.kind = kind < 6   ? WindKind::Directional
           : kind < 7 ? WindKind::Calm
           : kind < 8 ? WindKind::Variable
           : kind < 9 ? WindKind::Missing
                      : WindKind::Inconsistent;
  h.tenDegreeResolution = tenDegree;
  // Multiplying by 37 spreads the hundred draws over the circle as different whole degrees from 1
  // to 360: a draw of 10 gives 370 % 360 + 1 = 11.
  h.directionDegrees = tenDegree ? 10 * (1 + pick(random) % 36) : 1 + (pick(random) * 37) % 360;
  const SpeedUnit units[] = {SpeedUnit::Knots, SpeedUnit::MetresPerSecond, SpeedUnit::MilesPerHour};
  // The count starts at 1, so no speed is zero; per 10 makes tenths, such as 25 for 2.5.
  h.speed = Speed{1 + pick(random) % 60, pick(random) % 2 ? 1 : 10, units[pick(random) % 3]};
  return h;
}

TableShape shapeOf(std::int32_t sectors, PanelBy by) {
  TableShape shape;
  shape.sectors = sectors;
  shape.by = by;
  shape.classes = *parseClassLimits("4,7,11,17,22", SpeedUnit::Knots).classes;
  shape.units = SpeedUnit::Knots;
  return shape;
}

// The settings follow from the trial number with different periods, so they meet in many
// combinations, and a failing trial can be found again by its number.
TEST(Merge, TheMergeOfTheTablesOfPartsIsTheTableOfTheWhole) {
  std::mt19937 random(20261225);
  const PanelBy kinds[] = {PanelBy::None, PanelBy::Year, PanelBy::Month, PanelBy::Season,
                           PanelBy::Hour};
  for (int trial = 0; trial < 60; ++trial) {
    const std::int32_t sectors = kSectorCounts[std::size_t(trial) % kSectorCounts.size()];
    const PanelBy by = kinds[std::size_t(trial / 5) % 5];
    TableSelection selection;
    // These months run over the new year, from November to March.
    if (trial % 3 == 1) selection.hours.months = parseMonths("11-03");
    if (trial % 4 == 2) selection.calmBelow = parseSpeed("2.5", SpeedUnit::Knots);
    const bool tenDegree = trial % 7 != 3;
    const int parts = 1 + trial % 5;
    Tally whole(shapeOf(sectors, by), selection);
    std::vector<Tally> tallies(std::size_t(parts), Tally(shapeOf(sectors, by), selection));
    for (int p = 0; p < parts; ++p) {
      // The whole names its sources in the order in which the parts are merged later, so that the
      // two tables can agree in their sources too.
      whole.addSource("part" + std::to_string(p));
      tallies[std::size_t(p)].addSource("part" + std::to_string(p));
    }
    // The count can be 0, and with few hours some parts stay empty, so empty tables are merged as
    // well.
    const int count = std::uniform_int_distribution<int>(0, 400)(random);
    for (int i = 0; i < count; ++i) {
      const WindHour h = randomHour(random, tenDegree);
      whole.add(h);
      // Each hour goes to the whole and to exactly one part, picked at random, so the parts
      // overlap in years, months and stations.
      tallies[std::uniform_int_distribution<std::size_t>(0, std::size_t(parts) - 1)(random)].add(h);
    }
    std::vector<WindTable> tables;
    for (const Tally& t : tallies) {
      // Each part goes through JSON before the merge, so a count that lost its eighths on the way
      // would show in the comparison below.
      auto back = readTableJson(tableJson(t.finish()));
      ASSERT_TRUE(std::holds_alternative<WindTable>(back)) << std::get<std::string>(back);
      tables.push_back(std::get<WindTable>(back));
    }
    const auto merged = mergeTables(tables);
    ASSERT_TRUE(std::holds_alternative<WindTable>(merged)) << std::get<std::string>(merged);
    EXPECT_EQ(tableJson(std::get<WindTable>(merged)), tableJson(whole.finish()))
        << "trial " << trial << ": " << sectors << " sectors, by " << nameOf(by) << ", " << parts
        << " parts";
  }
}

TEST(Merge, TablesOfAnotherShapeAreRefusedWithTheDifference) {
  // Neither table has any hours, so the shape alone causes the refusal.
  const WindTable a = Tally(shapeOf(16, PanelBy::None), {}).finish();
  struct Case {
    TableShape shape;
    const char* message;
  };
  // All three are copied before any is changed, so each differs from the first table in one field
  // only.
  TableShape split = shapeOf(16, PanelBy::None), units = split, classes = split;
  split.split = Split::None;
  units.units = SpeedUnit::MetresPerSecond;
  classes.classes = *parseClassLimits("4,7,11,17", SpeedUnit::Knots).classes;
  const Case cases[] = {
      {shapeOf(8, PanelBy::None), "table 2 differs from table 1 in sectors 16 and 8"},
      {split, "table 2 differs from table 1 in split proportional and none"},
      {units, "table 2 differs from table 1 in units knots and m/s"},
      {classes, "table 2 differs from table 1 in classes 4,7,11,17,22 and 4,7,11,17"},
      {shapeOf(16, PanelBy::Month), "table 2 differs from table 1 in by none and month"},
  };
  for (const Case& c : cases) {
    const auto merged = mergeTables({a, Tally(c.shape, {}).finish()});
    ASSERT_TRUE(std::holds_alternative<std::string>(merged)) << c.message;
    // The whole message is compared: tables are numbered from 1, and the first table's value comes
    // first.
    EXPECT_EQ(std::get<std::string>(merged), c.message);
  }
}

}  // namespace
}  // namespace windclim
