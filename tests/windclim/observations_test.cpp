// The observation inputs: every kind of hour in each source's own
// spellings, counted five ways, with speeds judged in the source's unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/obsimport/isd_sample.h"
#include "tests/scratch.h"
#include "windclim/inputs/input_reader.h"
#include "windclim/inputs/observation_wind.h"
#include "windclim/tally/tally.h"

namespace windclim {
namespace {

using testing_support::ScratchDir;
using testing_support::writeFile;

struct Counted {
  std::int64_t directional, calm, variable, missing;
};

struct Counting {
  WindTable table;
  InputResult input;
};

// The input read into a table of 36 sectors (one per ten degrees) and the
// default classes of m/s.
Counting tableOf(const std::string& content, ObservationChoices choices = {}) {
  ScratchDir dir;
  writeFile(dir / "input", content);
  TableShape shape;
  shape.sectors = 36;
  shape.classes = *parseClassLimits(defaultClassLimits(shape.units), shape.units).classes;
  Tally tally(shape, TableSelection{});
  RecordChoices record;
  record.observations = std::move(choices);
  Counting run;
  run.input = readInput(dir / "input", record, [&]() -> Tally& { return tally; });
  run.table = tally.finish();
  return run;
}

void expectCounted(const Counting& run, const Counted& expected) {
  ASSERT_EQ(run.input.error, "");
  ASSERT_EQ(run.input.kind, InputKind::Observations);
  const PanelCounts& p = run.table.panels.at(0);
  EXPECT_EQ(p.directionalEighths(), expected.directional * kEighths);
  EXPECT_EQ(p.calm, expected.calm);
  EXPECT_EQ(p.variable, expected.variable);
  EXPECT_EQ(p.missing, expected.missing);
  EXPECT_EQ(p.inconsistent, 0);
}

// The eighths of the sector of `degrees` (a multiple of ten) in class `k`.
std::int64_t cell(const Counting& run, int degrees, std::size_t k) {
  const PanelCounts& p = run.table.panels.at(0);
  const std::size_t sector = std::size_t(degrees % 360 / 10);
  return p.eighths.at(sector * run.table.shape.classes.count() + k);
}

// An ISD line at hour `hour` of 2020-01-01 with the wind group
// direction, quality, type, speed, quality (columns 61-70).
std::string isd(int hour, const std::string& wind) {
  std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + "00";
  return obsimport::with(obsimport::with(obsimport::kLine, 24, time), 61, wind) + "\n";
}

TEST(Observations, EachKindOfIsdWind) {
  const Counting run = tableOf(isd(0, "1901N00711") +  // directional, 7.1 m/s
                               isd(1, "1901V00501") +  // type V: variable
                               isd(2, "9991N00501") +  // direction 999: variable
                               isd(3, "0001C00001") +  // calm
                               isd(4, "9999C99999") +  // type C, speed 9999: missing
                               isd(5, "0901N00011") +  // 0.1 m/s, 0 knots: the lowest class
                               isd(6, "0901N99999") +  // no speed: missing
                               isd(7, "2701C00301") +  // type C with a speed: the source says calm
                               isd(8, "2703N00501"));  // a suspect direction: missing
  expectCounted(run, {2, 2, 2, 3});
  EXPECT_EQ(cell(run, 90, 0), kEighths);
  EXPECT_EQ(cell(run, 190, 3), kEighths);  // 7.1 m/s: 5.5-8
  EXPECT_EQ(run.table.resolution, DirectionResolution::MultiplesOfTen);
}

TEST(Observations, IsdDirectionsAreWholeDegrees) {
  const Counting run = tableOf(isd(0, "0931N00711"));
  EXPECT_EQ(run.table.resolution, DirectionResolution::Degrees);
  EXPECT_EQ(cell(run, 90, 3), kEighths);  // 93 degrees: the sector of 85-95
}

TEST(Observations, EachKindOfGhcnhWind) {
  const std::string header =
      "Station_ID|Station_name|Year|Month|Day|Hour|Minute|wind_direction|"
      "wind_direction_Measurement_Code|wind_direction_Quality_Code|wind_direction_Report_Type|"
      "wind_direction_Source_Code|wind_speed|wind_speed_Measurement_Code|wind_speed_Quality_Code|"
      "wind_speed_Report_Type|wind_speed_Source_Code\n";
  std::string rows = header;
  const std::vector<std::vector<std::string>> winds = {
      {"190", "", "7.1", ""},         // directional
      {"", "", "0.0", "C-Calm"},      // calm
      {"000", "", "0", "C"},          // calm
      {"", "", "5.1", "V-Variable"},  // variable
      {"VRB", "", "3.0", ""},         // variable
      {"999", "", "3.0", ""},         // variable
      {"090", "", "0.1", ""},         // 0.1 m/s: the lowest class
      {"", "", "4.0", ""},            // no direction: missing
      {"95", "", "", ""},             // no speed: missing
  };
  for (std::size_t h = 0; h < winds.size(); ++h) {
    const auto& w = winds[h];
    rows += "USW00013967|TEST|2020|01|01|" + std::to_string(h) + "|00|" + w[0] + "|" + w[1] +
            "|1|FM-15|7|" + w[2] + "|" + w[3] + "|1|FM-15|7\n";
  }
  const Counting run = tableOf(rows);
  expectCounted(run, {2, 2, 3, 2});
  EXPECT_EQ(cell(run, 90, 0), kEighths);
  EXPECT_EQ(run.table.stations, std::vector<std::int32_t>{13967});
}

TEST(Observations, EachKindOfIsdLiteWind) {
  const char* winds[] = {"0 0", "190 71", "-9999 -9999", "90 1", "-9999 50", "999 50"};
  std::string lines;
  for (int h = 0; h < 6; ++h) {
    lines += "2020 01 01 " + std::to_string(h) + " -9999 -9999 -9999 " + winds[h] +
             " -9999 -9999 -9999\n";
  }
  const Counting named = tableOf(lines, {12345, {}});
  expectCounted(named, {2, 1, 0, 3});
  EXPECT_EQ(cell(named, 90, 0), kEighths);
  EXPECT_EQ(named.table.stations, std::vector<std::int32_t>{12345});
  const Counting unnamed = tableOf(lines);
  EXPECT_TRUE(unnamed.input.usageError);
  EXPECT_NE(unnamed.input.error.find("give --station"), std::string::npos);
}

TEST(Observations, EachKindOfGlobalHourlyWind) {
  std::string rows = "\"STATION\",\"DATE\",\"REPORT_TYPE\",\"WND\"\n";
  const char* winds[] = {"190,1,N,0071,1", "190,1,V,0050,1", "000,1,C,0000,1",
                         "999,9,C,9999,9", "090,1,N,0001,1", "",
                         "not a wind"};
  for (int h = 0; h < 7; ++h) {
    rows += "\"72053800164\",\"2020-01-01T0" + std::to_string(h) + ":00:00\",\"FM-15\",\"" +
            winds[h] + "\"\n";
  }
  const Counting run = tableOf(rows);
  expectCounted(run, {2, 1, 1, 2});  // the empty WND is missing
  // The group that is not one is no hour: counted and warned of.
  ASSERT_EQ(run.input.warnings.size(), 2u);
  EXPECT_NE(run.input.warnings[0].find(":8: cannot be read"), std::string::npos);
  EXPECT_NE(run.input.warnings[1].find("1 lines cannot be read"), std::string::npos);
}

// A generic CSV of station 7 with columns time, dir and speed.
ObservationChoices genericCsv() {
  ObservationChoices choices;
  choices.station = 7;
  choices.generic.time = "time";
  choices.generic.direction = "dir";
  choices.generic.speed = "speed";
  return choices;
}

TEST(Observations, EachKindOfGenericCsvWindInItsUnit) {
  ObservationChoices choices = genericCsv();
  choices.generic.speedUnit = obsimport::SpeedUnit::Knots;
  choices.generic.missing = {"NA"};
  choices.generic.station = 7;
  const Counting run = tableOf(
      "time,dir,speed\n"
      "2020-01-01T00:00,190,14\n"  // directional
      "2020-01-01T01:00,0,0\n"     // calm
      "2020-01-01T02:00,90,0.2\n"  // 0.2 knots, 0 knots in a record: the lowest class
      "2020-01-01T03:00,,5\n"      // missing
      "2020-01-01T04:00,NA,5\n"    // missing
      "2020-01-01T05:00,90\n",     // unreadable: no hour
      choices);
  expectCounted(run, {2, 1, 0, 2});
  EXPECT_EQ(cell(run, 90, 0), kEighths);
  EXPECT_EQ(run.input.warnings.size(), 2u);
}

TEST(Observations, AnInputThatCannotGoOnIsAnError) {
  const struct {
    const char* what;
    const char* content;
    bool generic;
    const char* error;
    bool usage;
  } cases[] = {
      {"a generic CSV without a column named", "time,direction,speed\n2020-01-01T00:00,190,14\n",
       true, "the header row has no column dir", false},
      {"a GHCNh station without a number",
       "Station_ID|Station_name|Year|Month|Day|Hour|Minute|wind_speed\n"
       "XYZ|TEST|2020|01|01|00|00|3.0\n",
       false, "line 2: the number of station XYZ", true},
  };
  for (const auto& c : cases) {
    const Counting run = tableOf(c.content, c.generic ? genericCsv() : ObservationChoices{});
    EXPECT_NE(run.input.error.find(c.error), std::string::npos)
        << c.what << ": " << run.input.error;
    EXPECT_EQ(run.input.usageError, c.usage) << c.what;
  }
}

TEST(Observations, OneHourFromTheReportsNearestToIt) {
  // 00:53 goes to 01:00 and is nearer than 01:20; 01:40 goes to 02:00.
  std::string lines =
      obsimport::with(obsimport::with(obsimport::kLine, 24, "0053"), 61, "1901N00711") + "\n" +
      obsimport::with(obsimport::with(obsimport::kLine, 24, "0120"), 61, "0001C00001") + "\n" +
      obsimport::with(obsimport::with(obsimport::kLine, 24, "0140"), 61, "9999C99999") + "\n";
  const Counting run = tableOf(lines);
  expectCounted(run, {1, 0, 0, 1});
  EXPECT_EQ(run.table.firstHour->hour, 1);
  EXPECT_EQ(run.table.lastHour->hour, 2);
}

TEST(Observations, SpeedsKeepTheirDigits) {
  using obsimport::Decimal;
  const auto m = obsimport::SpeedUnit::MetresPerSecond;
  EXPECT_EQ(speedOf(Decimal{710, 2, false}, m).count, 71);
  EXPECT_EQ(speedOf(Decimal{710, 2, false}, m).per, 10);
  // Past six decimals, up: never a calm.
  EXPECT_EQ(speedOf(Decimal{1, 9, false}, m).count, 1);
  EXPECT_EQ(speedOf(Decimal{1, 9, false}, m).per, 1000000);
  EXPECT_EQ(speedOf(Decimal{5, 0, false}, obsimport::SpeedUnit::Knots).unit, SpeedUnit::Knots);
}

}  // namespace
}  // namespace windclim
