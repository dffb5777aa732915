// The sector-wise frequency file: its shares rounded to add up exactly, its
// bins from a sample of exact winds or from a table's classes, and the file
// read back (its own and another program's) to a table of frequencies that
// writes the same file again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "windclim/answers/rounded_shares.h"
#include "windclim/answers/tab_frequencies.h"
#include "windclim/inputs/tab_file_reader.h"
#include "windclim/inputs/table_json_reader.h"
#include "windclim/output/tab_file_text.h"
#include "windclim/output/table_json.h"
#include "windclim/tally/merge.h"
#include "windclim/tally/tally.h"

namespace windclim {
namespace {

constexpr Speed kOneMps{1, 1, SpeedUnit::MetresPerSecond};

// A speed is a count of fractions of the unit, so mps(25, 10) is 2.5 m/s with nothing rounded, and
// a speed on the edge of a bin is exactly on it.
Speed mps(std::int64_t count, std::int64_t per = 1) {
  return Speed{count, per, SpeedUnit::MetresPerSecond};
}

// The winds are in the sample alone: the panel's cells and its variable counts stay zero, and only
// the calm hours are counted in the panel. Frequencies taken from the cells instead of the sample
// would find no directional hours. Callers give the winds in order of degrees, and 0 stands for a
// variable wind.
WindTable sampleTable(std::int32_t sectors, std::vector<SampleWind> winds, std::int64_t calm,
                      DirectionResolution resolution = DirectionResolution::Degrees) {
  WindTable t;
  t.shape.sectors = sectors;
  t.resolution = resolution;
  PanelCounts p;
  p.key = "all";
  p.eighths.assign(std::size_t(sectors) * t.shape.classes.count(), 0);
  p.variableByClass.assign(t.shape.classes.count(), 0);
  p.calm = calm;
  t.panels.push_back(p);
  t.samples.push_back(WindSample{std::move(winds)});
  return t;
}

// tabFrequencies gives either a message or an outcome. A message fails the test without ending it,
// and the empty frequencies returned let the caller run on to its own expectations.
TabFrequencies frequenciesOf(const WindTable& table, const Speed& width = kOneMps) {
  auto outcome = tabFrequencies(table, width);
  if (const auto* message = std::get_if<std::string>(&outcome)) {
    ADD_FAILURE() << *message;
    return {};
  }
  return std::get<TabOutcome>(outcome).frequencies;
}

// The counterpart of frequenciesOf for tables that are to be refused. The text returned when there
// is no refusal contains none of the messages looked for, so such a test fails and does not pass
// by chance.
std::string messageOf(const WindTable& table, const Speed& width = kOneMps) {
  auto outcome = tabFrequencies(table, width);
  const auto* message = std::get_if<std::string>(&outcome);
  return message ? *message : "(frequencies)";
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TabFile readBack(const std::string& text) {
  auto file = readTabFile(text);
  if (const auto* message = std::get_if<std::string>(&file)) {
    ADD_FAILURE() << *message;
    return {};
  }
  return std::get<TabFile>(file);
}

// Without wanted classes the file's own upper edges become the class limits of the table.
WindTable tableOf(const TabFile& file, const std::optional<WantedClasses>& wanted = std::nullopt) {
  auto table = tableOfTabFile(file, "file.tab", wanted);
  if (const auto* message = std::get_if<std::string>(&table)) {
    ADD_FAILURE() << *message;
    return {};
  }
  return std::get<WindTable>(table);
}

TEST(RoundedShares, AddUpToTheWholeWithTheResidueOnTheFirstLargest) {
  // Far beyond 64 bits: the two parts add up to 2^108, and times 10000, which is less than 2^14,
  // they stay below 2^122.
  const WideCount huge = WideCount(1) << 107;
  const struct {
    std::vector<WideCount> parts;
    std::int64_t whole;
    std::vector<std::int64_t> shares;
  } cases[] = {
      {{1, 1, 1}, 10000, {3334, 3333, 3333}},                             // residue +1
      {{1, 1, 1, 1, 1, 1}, 10000, {1665, 1667, 1667, 1667, 1667, 1667}},  // residue -2
      {{1, 3}, 10000, {2500, 7500}},
      {{0, 2, 0, 2}, 100, {0, 50, 0, 50}},
      {{0, 0}, 10000, {0, 0}},
      {{huge, huge, 0}, 10000, {5000, 5000, 0}},
  };
  // Each share is rounded by itself and the first largest takes the difference. Three equal parts
  // of 10000 round to 3333 each, 9999 in all, so the first becomes 3334; six round to 1667 each,
  // 10002 in all, so the first becomes 1665. Parts that are all zero stay zero and do not add up
  // to the whole.
  for (const auto& c : cases) EXPECT_EQ(roundedShares(c.parts, c.whole), c.shares);
}

TEST(TabFrequencies, CalmAndVariableHoursSpreadOverTheSectorsBySectorFrequency) {
  // 3 hours from the north at 1 m/s, 1 from the east at 2.5 m/s (on an edge:
  // the bin above), 4 calm, 2 variable at 0.5 m/s (on the first edge).
  const WindTable table =
      sampleTable(12, {{0, mps(5, 10), 2}, {90, mps(25, 10), 1}, {360, mps(1), 3}}, 4);
  // The first bin is half a width, so the upper edges are 0.5, 1.5, 2.5 and 3.5. Of the
  // directional hours 3 of 4 are from the north, which gives the 75.00 and 25.00 by which the calm
  // and variable hours are shared out.
  const TabFrequencies f = frequenciesOf(table);
  const TabFile file{{"T", "1.5", "-2.5", "10"}, f};
  // The eight sectors after the east one, which is the fourth of the twelve columns.
  const std::string zeros = repeated("     0.0", 8);
  EXPECT_EQ(tabFileText(file),
            "T\n1.5 -2.5 10\n12 1.00 0.00\n      "
            "   75.00" +
                repeated("    0.00", 2) + "   25.00" + repeated("    0.00", 8) + "\n" +
                // North: 3 of 4 calm hours in the first bin, 1.5 of 2 variable ones and
                // its own 3 in the second, of 7.5; east: 1, 0.5 and 1 of 2.5.
                "  0.50   400.0     0.0     0.0   400.0" + zeros + "\n" +
                "  1.50   600.0     0.0     0.0   200.0" + zeros + "\n" +
                "  2.50     0.0     0.0     0.0     0.0" + zeros + "\n" +
                "  3.50     0.0     0.0     0.0   400.0" + zeros + "\n");
}

TEST(TabFrequencies, SharesAddUpExactlyAndEmptySectorsAreZero) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, 9999);
  for (const std::int32_t sectors : {4, 8, 12, 16, 36}) {
    for (const bool codes : {false, true}) {
      std::vector<SampleWind> winds;
      Speed fastest{};
      // Degree 0 adds variable winds, which have no sector of their own and must be spread like
      // the calms.
      for (std::int32_t degrees = 0; degrees <= 360; degrees += codes ? 10 : 7) {
        // The south-west quarter has no hours.
        if (degrees > 180 && degrees < 270) continue;
        for (int k = 0; k < 3; ++k) {
          const Speed speed{pick(random) % 300, 10, SpeedUnit::Knots};
          winds.push_back({degrees, speed, 1 + pick(random) % 50});
          // Compared as speeds and not as counts; the fastest wind decides how many bins are
          // expected below.
          if (compareSpeeds(speed, fastest) > 0) fastest = speed;
        }
      }
      std::sort(winds.begin(), winds.end(), [](const SampleWind& a, const SampleWind& b) {
        return a.degrees != b.degrees ? a.degrees < b.degrees : compareSpeeds(a.speed, b.speed) < 0;
      });
      const WindTable table =
          sampleTable(sectors, winds, 17,
                      codes ? DirectionResolution::TenDegreeCodes : DirectionResolution::Degrees);
      const TabFrequencies f = frequenciesOf(table, mps(5, 10));
      ASSERT_EQ(f.sectorHundredths.size(), std::size_t(sectors));
      std::int64_t percent = 0;
      for (const std::int64_t p : f.sectorHundredths) percent += p;
      // Hundredths of a percent, so 10000 is exactly 100.00 %. Shares rounded one by one could
      // miss it.
      EXPECT_EQ(percent, 10000);
      // Bins of 0.5 m/s up to the fastest wind.
      const double fastestMps = valueIn(fastest, SpeedUnit::MetresPerSecond);
      // The upper edges are 0.25, 0.75 and so on. A fastest wind of 15 m/s gives 15 / 0.5 + 0.5 =
      // 30.5, cut to 30, so 31 bins, the last ending at 15.25.
      EXPECT_EQ(f.upperEdges.size(), std::size_t(fastestMps / 0.5 + 0.5) + 1);
      const SectorLayout layout(sectors, Split::Proportional);
      for (std::int32_t s = 0; s < sectors; ++s) {
        std::int64_t column = 0;
        for (std::size_t b = 0; b < f.upperEdges.size(); ++b) {
          // The bins are the rows here, as in the file: bin times sectors plus sector. The cells
          // of a table run the other way, sector times classes plus class.
          column += f.perMilleTenths[b * std::size_t(sectors) + std::size_t(s)];
        }
        // The winds next to the gap are at 180 and 270 when they are codes, and as codes they
        // reach to 185 and back from 265, so a sector has no hours only if it lies between these
        // two. The last condition leaves out the sector across north, whose start is a larger
        // number than its end.
        const bool empty = layout.fromDegrees(s) >= 185 && layout.toDegrees(s) <= 265 &&
                           layout.fromDegrees(s) < layout.toDegrees(s);
        // Tenths of a per mille, so a full column is 1000.0. Empty sectors stay at zero although
        // there are calm and variable hours, since those are spread by the sectors' directional
        // frequency.
        EXPECT_EQ(column, empty ? 0 : 10000) << sectors << " sectors, sector " << s;
        if (empty) {
          EXPECT_EQ(f.sectorHundredths[std::size_t(s)], 0);
        }
      }
    }
  }
}

TEST(TabFrequencies, FromClassesThatAreTheBins) {
  // Classes 0.5,1.5,2.5 m/s and an open one: 2 hours north in each class.
  WindTable table;
  table.shape.sectors = 4;
  table.shape.classes = SpeedClasses({mps(5, 10), mps(15, 10), mps(25, 10)});
  PanelCounts p;
  p.key = "all";
  p.eighths.assign(16, 0);
  p.variableByClass.assign(4, 0);
  // The first four cells are the classes of sector 0, the north.
  for (std::size_t k = 0; k < 4; ++k) p.eighths[k] = 2 * kEighths;
  table.panels.push_back(p);
  // The bin after 2.5 ends at 3.5. With no wind above 3.4 the hours of the open class all lie in
  // that one bin, so it can be written as the fourth.
  table.maxSpeed = mps(34, 10);
  EXPECT_EQ(frequenciesOf(table).upperEdges.size(), 4u);
  // A wind of exactly 3.5 belongs to the bin above, so the hours of the open class could lie in
  // two bins; with no largest speed known they could lie in any number. Either way the table is
  // refused.
  for (const std::optional<Speed> fastest :
       {std::optional<Speed>(mps(35, 10)), std::optional<Speed>()}) {
    table.maxSpeed = fastest;
    EXPECT_NE(messageOf(table).find("last class"), std::string::npos);
  }
  // Without hours in the open class, the bins end at the largest speed's.
  table.panels[0].eighths[3] = 0;
  table.panels[0].eighths[2] = 0;
  // The largest speed of 1.2 lies in the bin that ends at 1.5, hence two bins. The north has two
  // hours in each, so the first holds 500.0 per mille.
  table.maxSpeed = mps(12, 10);
  const TabFrequencies f = frequenciesOf(table);
  EXPECT_EQ(f.upperEdges.size(), 2u);
  EXPECT_EQ(f.perMilleTenths[0], 5000);
  // With the open class empty a largest speed is not needed: the three classes with an upper limit
  // are the bins.
  table.maxSpeed.reset();
  EXPECT_EQ(frequenciesOf(table).upperEdges.size(), 3u);
  // Bins of 2 m/s end at 1, 3 and so on, not at the limits 0.5, 1.5 and 2.5 of this table.
  EXPECT_NE(messageOf(table, mps(2)).find("not bins of 2 m/s"), std::string::npos);
  table.shape.classes = SpeedClasses({mps(1), mps(2)});
  EXPECT_NE(messageOf(table).find("not bins of 1 m/s"), std::string::npos);
}

TEST(TabFrequencies, TheSampleAndClassesAtTheBinsGiveTheSameFile) {
  // Random hours of every kind and unit, counted once with their sample and
  // once as a table alone, its classes at the upper edges of 0.5 m/s bins.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> pick(0, 9999);
  std::vector<Speed> edges;
  // The last of the 80 edges is 39.75 m/s. The fastest wind drawn below, 40.0 m/s, falls in the
  // open class but under 40.25, the end of the next bin, so the table alone can still be turned
  // into bins.
  for (std::size_t b = 0; b < 80; ++b) edges.push_back(binUpperEdge(mps(5, 10), b));
  for (const std::int32_t sectors : {8, 12, 16}) {
    for (const bool codes : {false, true}) {
      TableShape shape;
      shape.sectors = sectors;
      shape.classes = SpeedClasses(edges);
      // The third argument makes the tally keep the sample of exact winds. Both tallies are given
      // the same hours, so whatever differs in the files comes from the way the frequencies were
      // made.
      Tally withSample(shape, TableSelection{}, true), alone(shape, TableSelection{});
      const SpeedUnit units[] = {SpeedUnit::Knots, SpeedUnit::MetresPerSecond,
                                 SpeedUnit::MilesPerHour, SpeedUnit::KilometresPerHour};
      for (int i = 0; i < 3000; ++i) {
        WindHour h;
        h.time = {2010, 1 + i % 12, 1 + i % 28, i % 24};
        h.station = 1;
        const int kind = pick(random) % 10;
        // Of ten equally likely values seven are directional, two calm and one variable.
        h.kind = kind < 7 ? WindKind::Directional : kind < 9 ? WindKind::Calm : WindKind::Variable;
        h.tenDegreeResolution = codes;
        h.directionDegrees = codes ? 10 * (1 + pick(random) % 36) : 1 + pick(random) % 360;
        h.speed = h.kind == WindKind::Calm
                      ? Speed{}
                      : Speed{1 + pick(random) % 400, 10, units[pick(random) % 4]};
        withSample.add(h);
        alone.add(h);
      }
      const WindTable sampled = withSample.finish();
      ASSERT_EQ(sampled.samples.size(), 1u);
      const auto fromSample = tabFrequencies(sampled, mps(5, 10));
      const auto fromClasses = tabFrequencies(alone.finish(), mps(5, 10));
      ASSERT_TRUE(std::holds_alternative<TabOutcome>(fromSample));
      ASSERT_TRUE(std::holds_alternative<TabOutcome>(fromClasses));
      // These two make sure that both ways were really taken; otherwise the comparison of the
      // files would compare one way with itself.
      EXPECT_TRUE(std::get<TabOutcome>(fromSample).fromSample);
      EXPECT_FALSE(std::get<TabOutcome>(fromClasses).fromSample);
      const TabHeader header{"T", "0", "0", "10"};
      EXPECT_EQ(tabFileText({header, std::get<TabOutcome>(fromSample).frequencies}),
                tabFileText({header, std::get<TabOutcome>(fromClasses).frequencies}))
          << sectors << " sectors, codes " << codes;
    }
  }
}

TEST(TabFrequencies, RefusesWhatHasNoFile) {
  // Calm hours alone have no sector frequencies to be spread by.
  EXPECT_NE(messageOf(sampleTable(12, {}, 5)).find("no directional hours"), std::string::npos);
  EXPECT_NE(messageOf(sampleTable(12, {{90, mps(1000), 1}}, 0)).find("more than 100 bins"),
            std::string::npos);
  WindTable two = sampleTable(12, {{90, mps(1), 1}}, 0);
  // The sample is doubled along with the panel, so that the table still has one sample to each
  // panel and the number of panels is what is refused.
  two.panels.push_back(two.panels[0]);
  two.samples.push_back(two.samples[0]);
  EXPECT_NE(messageOf(two).find("one panel"), std::string::npos);
}

TEST(TabFile, WrittenReadAndWrittenAgainIsTheSameBytes) {
  std::vector<SampleWind> winds;
  for (std::int32_t d = 1; d <= 360; d += 13) winds.push_back({d, mps(d % 97, 10), 1 + d % 7});
  const TabFile written{{"Observed wind climate, station 00001", "55.75", "-12.5", "10"},
                        frequenciesOf(sampleTable(16, winds, 3), mps(5, 10))};
  const std::string text = tabFileText(written);
  const TabFile read = readBack(text);
  EXPECT_EQ(read.header.title, written.header.title);
  // CRs before the line end are the line end's, however many.
  EXPECT_EQ(readBack("T\r\r\r\n" + text.substr(text.find('\n') + 1)).header.title, "T");
  EXPECT_EQ(read.header.longitude, "-12.5");
  const WindTable table = tableOf(read);
  EXPECT_TRUE(table.shape.relative);
  // The shares read back already add up exactly, so rounding them a second time must change
  // nothing. The width has to be the one the file was written with.
  EXPECT_EQ(tabFileText({read.header, frequenciesOf(table, mps(5, 10))}), text);
}

// Another program's layout: tabs, CRLF, percent with one decimal, whole per
// mille, bins 2 m/s wide, a blank line at the end.
constexpr const char* kForeign =
    "Some station (made by another program)\r\n"
    "  56.25\t9.5\t12.0\r\n"
    "4\t1.0\t0.0\r\n"
    "25.0\t25.0\t30.0\t20.0\r\n"
    "1.0\t100\t200\t300\t400\r\n"
    "3.0\t900\t800\t700\t600\r\n"
    "\r\n";

TEST(TabFile, AnotherProgramsFileReadsToItsFrequencies) {
  // The first line takes 40 bytes with its line end; 41 also passes one of the two blanks before
  // the latitude, which makes no difference to the shape.
  ASSERT_TRUE(hasTabFileShape(std::string_view(kForeign).substr(41)));
  const TabFile file = readBack(kForeign);
  const WindTable table = tableOf(file);
  EXPECT_EQ(table.shape.sectors, 4);
  EXPECT_EQ(table.shape.classes, SpeedClasses({mps(1), mps(3)}));
  // Sector 2 (south), bin 1: 30.00 % times 700.0 per mille.
  EXPECT_EQ(table.panels[0].eighths[2 * 3 + 1], 3000 * 7000 * kEighths);
  EXPECT_EQ(table.panels[0].calm + table.panels[0].variable, 0);
  // Edges at 1 and 3 are those of bins 2 m/s wide; the default width of 1 would not fit this
  // table.
  const std::string text = tabFileText({file.header, frequenciesOf(table, mps(2))});
  EXPECT_EQ(text,
            "Some station (made by another program)\n56.25 9.5 12.0\n4 1.00 0.00\n"
            "         25.00   25.00   30.00   20.00\n"
            "  1.00   100.0   200.0   300.0   400.0\n"
            "  3.00   900.0   800.0   700.0   600.0\n");
  // Its JSON says the counts are frequencies, reads back so, and merges
  // only with frequencies.
  const std::string json = tableJson(table);
  EXPECT_NE(json.find("\"relative\": true"), std::string::npos);
  const auto back = readTableJson(json);
  ASSERT_TRUE(std::holds_alternative<WindTable>(back));
  EXPECT_EQ(tableJson(std::get<WindTable>(back)), json);
  // The two shapes differ in this flag alone, so the difference reported can come from nothing
  // else.
  TableShape hours = table.shape;
  hours.relative = false;
  EXPECT_EQ(shapeDifference(table.shape, hours), "counts of frequencies and of hours");
}

TEST(TabFile, BinsGroupedIntoClassesMadeOfWholeBins) {
  const TabFile file = readBack(kForeign);
  // The class from 1 to 5 takes the bin that ends at 3 whole. A limit beyond the last edge of the
  // file cuts no bin, so it is accepted and leaves the open class empty.
  const WindTable grouped =
      tableOf(file, WantedClasses{SpeedClasses({mps(1), mps(5)}), SpeedUnit::MetresPerSecond});
  EXPECT_EQ(grouped.shape.classes.count(), 3u);
  EXPECT_EQ(grouped.panels[0].eighths[1], 2500 * 9000 * kEighths);
  EXPECT_EQ(grouped.panels[0].eighths[2], 0);
  // A limit of 2 would cut the bin from 1 to 3, and the file does not tell how its hours lie
  // within it.
  const auto refused =
      tableOfTabFile(file, "f", WantedClasses{SpeedClasses({mps(2)}), SpeedUnit::MetresPerSecond});
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("not an upper edge"), std::string::npos);
}

TEST(TabFile, RecognisedByItsLinesTwoToFour) {
  const struct {
    const char* afterFirstLine;
    bool tab;
  } cases[] = {
      {"1 2 3\n12 1 0\n"
       "1 2 3 4 5 6 7 8 9 10 11 12\n",
       true},
      {"1 2 3\n4 1 0\n1 2 3\n", false},      // three frequencies for four sectors
      {"1 2\n4 1 0\n1 2 3 4\n", false},      // no height
      {"1 2 3\n4.0 1 0\n1 2 3 4\n", false},  // not a whole count
      {"1 2 3\n4 1 0\n", false},             // no line 4
      {"a b c\n4 1 0\n1 2 3 4\n", false},
      {"2305087121503          2715\n", false},  // a card
  };
  // The function is given the text after the first line, since a title can be any text and tells
  // nothing about the format.
  for (const auto& c : cases)
    EXPECT_EQ(hasTabFileShape(c.afterFirstLine), c.tab) << c.afterFirstLine;
}

TEST(TabFile, WhatIsWrongIsNamedWithItsLine) {
  // Two valid lines, so the lines added by a case are counted from 3.
  const std::string head = "T\n1 2 3\n";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {head + "4 1.2 0\n25 25 25 25\n1 1000 1000 1000 1000\n", "line 3: speed factor 1.2"},
      {head + "4 1 5\n25 25 25 25\n1 1000 1000 1000 1000\n", "direction offset 5"},
      {head + "24 1 0\n" + repeated("1 ", 24) + "\n", "line 3: 24 sectors"},
      {head + "4 1 0\n25.001 25 25 25\n1 1 1 1 1\n", "line 4: 25.001"},
      {head + "4 1 0\n25 25 25 25\n1 1 1 1\n", "line 5: not an upper edge and 4 per mille"},
      {head + "4 1 0\n25 25 25 25\n1 1 1 1 1\n2 -1 1 1 1\n", "line 6: -1"},
      {head + "4 1 0\n25 25 25 25\n1 1 1 1 1\n2 1 1 1 1000.5\n", "line 6: 1000.5"},
      {head + "4 1 0\n25 25 25 25\n2 1 1 1 1\n1 1 1 1 1\n", "line 6: 1: not an upper edge"},
      {head + "4 1 0\n25 25 25 25\n0 1 1 1 1\n", "line 5: 0: not an upper edge"},
      // Written with two decimals, a larger edge would be more digits than a speed holds.
      {head + "4 1 0\n25 25 25 25\n50405110583 1 1 1 1\n", "line 5: 50405110583: not an upper"},
      {head + "4 1 0\n25 25 25 25\n", "no speed bins"},
      {head + "4 1 0\n", "line 4: the file ends"},
  };
  for (const auto& c : cases) {
    const auto file = readTabFile(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(file)) << c.text;
    // Only a part of the message is compared: the line, where the case gives it, and the value or
    // the reason that must be named.
    EXPECT_NE(std::get<std::string>(file).find(c.message), std::string::npos)
        << std::get<std::string>(file);
  }
}

}  // namespace
}  // namespace windclim
