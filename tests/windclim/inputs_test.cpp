// The inputs: cards and compressed records, each kind of hour, fields that
// do not read; the JSON table read back exactly, and what it refuses.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "windclim/inputs/input_kind.h"
#include "windclim/inputs/plain_record_hour.h"
#include "windclim/inputs/record_layouts.h"
#include "windclim/inputs/record_wind.h"
#include "windclim/inputs/table_json_reader.h"
#include "windclim/output/table_json.h"
#include "windclim/tally/tally.h"

namespace windclim {
namespace {

// A card of 79 columns: station 23050, 27 February 1988, 13 hours, with the
// wind direction in columns 39-40 and the speed in 41-42.
std::string card(const char* direction, const char* speed, const char* time = "2305088022713") {
  // The three texts must be exactly 13, 2 and 2 characters long: replace puts in the whole text,
  // so a longer or shorter one would shift every column after it. Offsets count from 0, so 38 is
  // column 39.
  std::string line(79, ' ');
  line.replace(0, 13, time);
  line.replace(38, 2, direction);
  line.replace(40, 2, speed);
  return line;
}

// A compressed record: direction in 17-18, speed in 19-21.
std::string record(const char* direction, const char* speed) {
  // The literal fills columns 1-16, so a direction of two characters and a speed of three land in
  // 17-21. With the tail the record has 28 characters, a length that a later test uses to tell
  // records from cards.
  std::string line = "2305088022713---";
  line += direction;
  line += speed;
  line += " 45 5 3";
  return line;
}

// The texts are as wide as their columns, blanks included: two characters for a direction, two for
// a speed on a card and three in a compressed record.
struct KindCase {
  const char* direction;
  const char* speed;
  WindKind kind;
  std::int64_t knots;  // of a directional wind
};

// Missing and inconsistent winds are kinds of hour, not errors: the read still returns an empty
// message for them. A calm needs both fields zero; a zero in just one of them is inconsistent if
// the other holds a usable value, and missing if the other is blank.
TEST(Records, EachKindOfHourOnCardsAndCompressedRecords) {
  const KindCase cardCases[] = {
      {"27", "15", WindKind::Directional, 15},  {"36", " 3", WindKind::Directional, 3},
      {"00", "00", WindKind::Calm, 0},          {" 0", " 0", WindKind::Calm, 0},
      {"  ", "10", WindKind::Missing, 0},       {"27", "  ", WindKind::Missing, 0},
      {"  ", "  ", WindKind::Missing, 0},       {"  ", "00", WindKind::Missing, 0},
      {"27", "00", WindKind::Inconsistent, 0},  {"00", "05", WindKind::Inconsistent, 0},
      {"99", "05", WindKind::Missing, 0},       {"37", "05", WindKind::Missing, 0},
      {"27", "}5", WindKind::Directional, 105}, {"27", "R9", WindKind::Directional, 199},
  };
  // Speeds of 100 knots and over fit two columns because the first character can carry the
  // hundred: "}5" is 10 tens and 5, so 105, and "R9" is 19 tens and 9, so 199.
  for (const KindCase& c : cardCases) {
    WindHour hour;
    ASSERT_EQ(readRecordHour(card(c.direction, c.speed), kCardLayout, std::nullopt, 2026, hour), "")
        << c.direction << c.speed;
    EXPECT_EQ(hour.kind, c.kind) << "'" << c.direction << "' '" << c.speed << "'";
    // The knots of the other kinds are only fillers in the case list and are not compared.
    if (c.kind == WindKind::Directional) {
      EXPECT_EQ(hour.speed.count, c.knots);
      EXPECT_EQ(hour.speed.unit, SpeedUnit::Knots);
      EXPECT_TRUE(hour.tenDegreeResolution);
    }
  }
  const KindCase recordCases[] = {
      {"27", " 15", WindKind::Directional, 15}, {"27", "150", WindKind::Directional, 150},
      {"00", "  0", WindKind::Calm, 0},         {"  ", " 10", WindKind::Missing, 0},
      {"27", "   ", WindKind::Missing, 0},      {"27", "  0", WindKind::Inconsistent, 0},
      {" 0", "  5", WindKind::Inconsistent, 0},
  };
  for (const KindCase& c : recordCases) {
    WindHour hour;
    ASSERT_EQ(
        readRecordHour(record(c.direction, c.speed), kCompressedLayout, std::nullopt, 2026, hour),
        "");
    EXPECT_EQ(hour.kind, c.kind) << "'" << c.direction << "' '" << c.speed << "'";
    if (c.kind == WindKind::Directional) {
      EXPECT_EQ(hour.speed.count, c.knots);
    }
  }
  // A short record has blanks in its missing columns.
  WindHour hour;
  // These 18 characters end with the direction 27 in columns 17-18. The speed columns 19-21 are
  // past the end and read as blank, so the hour is missing and not an error.
  ASSERT_EQ(readRecordHour("230508802271300027", kCompressedLayout, std::nullopt, 2026, hour), "");
  EXPECT_EQ(hour.kind, WindKind::Missing);
}

// With no century given and 2026 as the year passed in, 88 becomes 1988 and 05 becomes 2005.
TEST(Records, TheTimeAndTheYearOfARecord) {
  WindHour hour;
  ASSERT_EQ(readRecordHour(card("27", "15"), kCardLayout, std::nullopt, 2026, hour), "");
  EXPECT_EQ(*hour.station, 23050);
  EXPECT_EQ(hourText(hour.time), "1988-02-27T13");
  ASSERT_EQ(
      readRecordHour(card("27", "15", "2305005022724"), kCardLayout, std::nullopt, 2026, hour), "");
  // Hour 24 stays on its own day and is not turned into hour 0 of the next.
  EXPECT_EQ(hourText(hour.time), "2005-02-27T24");
  // A century that is given decides alone: the same card with 19 is of 1905, not 2005.
  ASSERT_EQ(readRecordHour(card("27", "15", "2305005022724"), kCardLayout, 19, 2026, hour), "");
  EXPECT_EQ(hour.time.year, 1905);
}

TEST(Records, AFieldThatIsNotANumberIsNamed) {
  struct Case {
    std::string line;
    const char* message;
  };
  // Each line spoils one field, and the message must name that field with the columns of its own
  // layout: the speed is in 41-42 on a card and 19-21 in a compressed record. In "23050881327 0"
  // the month is 13; in "2305088020225" the hour is 25.
  const Case cases[] = {
      {card("27", "15", "23050881327 0"), "the month (columns 8-9) is not 1 to 12"},
      {card("27", "15", "2305088020225"), "the hour (columns 12-13) is not 0 to 24"},
      {card("2X", "15"), "the wind direction (columns 39-40) is not a number"},
      {card("27", "1*"), "the wind speed (columns 41-42) is not a number"},
      {card("27", "}X"), "the wind speed (columns 41-42) is not a number"},
      {record("27", "1 x"), "the wind speed (columns 19-21) is not a number"},
  };
  for (const Case& c : cases) {
    WindHour hour;
    // A compressed record built here has 28 characters and a card 79, so the length picks the
    // layout.
    const RecordLayout& layout = c.line.size() > 28 ? kCardLayout : kCompressedLayout;
    EXPECT_EQ(readRecordHour(c.line, layout, std::nullopt, 2026, hour), c.message) << c.line;
  }
}

// The fast read takes a record only when the general read gives the same hour.
TEST(Records, ThePlainRecordReadIsTheGeneralReadWhereItTakesARecord) {
  // The fixed seed repeats the same lines on each run with the same standard library.
  std::mt19937 random(79);
  const std::string alphabet = "0123456789 }JR-+*x";
  std::size_t taken = 0;
  // Eleven characters hold the station, year, month and day. Cards and compressed records keep
  // separate last days because separate readers take them.
  std::string lastCardDay = "23050880227", lastRecordDay = lastCardDay;
  for (int i = 0; i < 200000; ++i) {
    const bool isCard = i % 2 == 0;
    std::string line = isCard ? card("27", "15") : record("27", " 15");
    // Mostly digits, now and then another character in a column that matters.
    const std::size_t columns[] = {0,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                   16, 17, 18, 19, 20, 38, 39, 40, 41};
    for (const std::size_t c : columns) {
      // Offsets 38-41 exist only on cards; a compressed record ends at offset 27.
      if (c >= line.size()) continue;
      const int r = std::uniform_int_distribution<int>(0, 99)(random);
      line[c] = r < 90 ? char('0' + r % 10) : alphabet[std::size_t(r) % alphabet.size()];
    }
    // About one line in fifty is cut to a random shorter length, which can be 0.
    if (random() % 50 == 0) line.resize(random() % line.size());
    // Runs of records of one day, as files have them.
    if (random() % 4 != 0) {
      // On a line cut below 11 characters replace takes what is there, so even an empty line
      // becomes a whole day. The other branch needs the length check, or a cut line would leave a
      // partial day for the lines after it.
      line.replace(0, 11, isCard ? lastCardDay : lastRecordDay);
    } else if (line.size() >= 11) {
      (isCard ? lastCardDay : lastRecordDay) = line.substr(0, 11);
    }
    const RecordLayout& layout = isCard ? kCardLayout : kCompressedLayout;
    const std::optional<std::int32_t> century =
        random() % 3 == 0 ? std::optional<std::int32_t>(19) : std::nullopt;
    WindHour fast, general;
    // A reader per century and layout, kept over the records, as a run keeps it.
    static PlainRecordReader readers[2][2] = {
        {{kCompressedLayout, std::nullopt, 2026}, {kCompressedLayout, 19, 2026}},
        {{kCardLayout, std::nullopt, 2026}, {kCardLayout, 19, 2026}}};
    // The indexes follow the order of the table above: false is the compressed layout, then no
    // century. A line that the fast read turns down is not compared, since it may leave any line
    // to the general read.
    if (!readers[isCard][century.has_value()].read(line, fast)) continue;
    ++taken;
    ASSERT_EQ(readRecordHour(line, layout, century, 2026, general), "") << line;
    EXPECT_EQ(fast.station, general.station) << line;
    EXPECT_EQ(fast.time.ordinal(), general.time.ordinal()) << line;
    EXPECT_EQ(fast.kind, general.kind) << line;
    EXPECT_EQ(fast.directionDegrees, general.directionDegrees) << line;
    EXPECT_EQ(fast.speed.count, general.speed.count) << line;
    EXPECT_EQ(fast.tenDegreeResolution, general.tenDegreeResolution) << line;
  }
  // Without this the test would also pass if the fast read took no record at all.
  EXPECT_GT(taken, 1000u);
}

// A table may have blanks before its brace, and a line with only the 13 columns of the time still
// counts as a compressed record.
TEST(Inputs, AreRecognisedByTheirFirstLine) {
  EXPECT_EQ(recogniseInput("{"), InputKind::Table);
  EXPECT_EQ(recogniseInput("  {\"schema\""), InputKind::Table);
  EXPECT_EQ(recogniseInput(record("27", " 15")), InputKind::CompressedRecords);
  EXPECT_EQ(recogniseInput("2305088022713"), InputKind::CompressedRecords);
  EXPECT_EQ(recogniseInput(card("27", "15")), InputKind::Cards);
}

// Sixteen sectors of 22.5 degrees do not line up with ten-degree directions, so hours are split in
// eighths: 10 degrees covers 5-15, the border is at 11.25, and 5/8 goes to one sector and 3/8 to
// the next. The months run through the whole year, so each season gets hours.
WindTable sampleTable() {
  TableShape shape;
  shape.sectors = 16;
  shape.classes = *parseClassLimits("1.5,3.1,5.1", SpeedUnit::MetresPerSecond).classes;
  shape.by = PanelBy::Season;
  TableSelection selection;
  selection.calmBelow = parseSpeed("0.3", SpeedUnit::MetresPerSecond);
  selection.hours.hours = parseHours("6-18");
  Tally tally(shape, selection);
  tally.addSource("a.crd");
  for (std::int32_t code = 1; code <= 36; ++code) {
    WindHour h;
    h.time = {2020, code % 12 + 1, 1, 12};
    h.station = 23050;
    // The knots run from 1 to 39 and are not 0 for any code up to 36, so each of these hours is
    // directional.
    setRecordWind(h, code, code * 3 % 40);
    tally.add(h);
    h.kind = WindKind::Variable;
    // The same hour is added again as variable, at 0.1 to 3.6 m/s, on both sides of the calm limit
    // of 0.3.
    h.speed = Speed{code, 10, SpeedUnit::MetresPerSecond};
    tally.add(h);
  }
  return tally.finish();
}

TEST(TableJson, ReadsBackToTheSameTable) {
  const WindTable table = sampleTable();
  const std::string json = tableJson(table);
  EXPECT_NE(json.find(".125"), std::string::npos);  // eighths are written as decimals
  const auto back = readTableJson(json);
  // The message after << is evaluated only on failure, when the variant does hold the string;
  // otherwise std::get would throw.
  ASSERT_TRUE(std::holds_alternative<WindTable>(back)) << std::get<std::string>(back);
  EXPECT_EQ(tableJson(std::get<WindTable>(back)), json);
  EXPECT_TRUE(std::get<WindTable>(back).shape.classes == table.shape.classes);
  EXPECT_TRUE(*std::get<WindTable>(back).selection == *table.selection);
}

TEST(TableJson, LargeLimitsOfFewDecimalsReadBack) {
  // Six decimals of 9081815.9 would be more digits than a speed holds.
  WindTable table = sampleTable();
  // Three limits replace three, so there are still four classes and the counts already in the
  // panels keep their size. At six decimals 9081815.9 would be 9081815900000, 13 digits, where the
  // last limit here has 12.
  table.shape.classes = SpeedClasses({Speed{8159, 10, SpeedUnit::MetresPerSecond},
                                      Speed{90818159, 10, SpeedUnit::MetresPerSecond},
                                      Speed{999999999999, 1000, SpeedUnit::MetresPerSecond}});
  const std::string json = tableJson(table);
  const auto back = readTableJson(json);
  ASSERT_TRUE(std::holds_alternative<WindTable>(back)) << std::get<std::string>(back);
  EXPECT_TRUE(std::get<WindTable>(back).shape.classes == table.shape.classes);
  EXPECT_EQ(tableJson(std::get<WindTable>(back)), json);
}

TEST(TableJson, RefusesWhatItCannotHoldExactlyAndNamesIt) {
  const std::string json = tableJson(sampleTable());
  // Only the first match is changed. Some messages below start at "]." and so leave open which
  // panel that was.
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = json;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    const char* message;
  };
  // A calm of 1 is a valid count but breaks the sum of its panel's hours. A calm of 0.5 is four
  // whole eighths and still refused, as calms are whole hours.
  const Case cases[] = {
      {changed("\"windclim-table/1\"", "\"windclim-table/2\""), "schema: not"},
      {changed("\"sectors\": 16", "\"sectors\": 10"), "sectors: not 4, 8, 12, 16 or 36"},
      {changed("\"calm\": 0", "\"calm\": 1"), "].hours: not the sum"},
      {changed("\"calm\": 0", "\"calm\": -1"), "].calm: not a whole count"},
      {changed("\"key\": \"DJF\"", "\"key\": \"JAN\""), "panels[0].key: not a panel of by season"},
      {changed("\"split\": \"proportional\"", "\"split\": \"some\""), "split: 'some' is not"},
      {changed("\"classes\": [", "\"classes\": [0.1234567,"), "classes[0]: not a speed of at most"},
      {changed("\"calm\": 0", "\"calm\": 0.5"), "].calm: not a whole count"},
      {changed("\"variable_by_class\": [", "\"variable_by_class\": [1, "),
       "panels[0].variable_by_class: not a list of 4"},
      {json.substr(0, json.size() / 2), "parse error at line"},
      {"[]", "the table: not a JSON object"},
  };
  for (const Case& c : cases) {
    const auto result = readTableJson(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.message;
    EXPECT_NE(std::get<std::string>(result).find(c.message), std::string::npos)
        << std::get<std::string>(result);
  }
  // A count that is not a multiple of an eighth.
  std::string text = json;
  // Cutting .125 to .1 leaves 0.8 of an eighth. The text must be found first, because replace
  // throws on npos.
  const std::size_t at = text.find(".125");
  ASSERT_NE(at, std::string::npos);
  const auto result = readTableJson(text.replace(at, 4, ".1"));
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_NE(std::get<std::string>(result).find("not a count of whole eighths"), std::string::npos)
      << std::get<std::string>(result);
}

}  // namespace
}  // namespace windclim
