// GHCNh input: the pipe split, the codes of a value, and rows of both
// layouts read into the fields of a record. Where the documentation and the
// real files disagree, the case says which was followed.
#include "obsimport/readers/ghcnh/ghcnh.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "obsimport/readers/ghcnh/ghcnh_codes.h"
#include "obsimport/readers/ghcnh/ghcnh_values.h"
#include "obsimport/readers/ghcnh/pipe_fields.h"
#include "obsimport/report/record.h"

namespace obsimport {
namespace {

TEST(PipeFieldsTest, SameFieldsAsASplitAtEveryPipe) {
  std::mt19937 random(7);
  PipeFields fields;
  for (int round = 0; round < 5000; ++round) {
    // short rows and rows of many 32-byte blocks, every other one
    std::string line(random() % (round % 2 == 0 ? 300 : 1500), 'x');
    const unsigned pipes = 1 + random() % 6;  // dense and sparse rows
    for (char& c : line) c = random() % 8 < pipes ? '|' : "ab\"\r 9"[random() % 6];
    std::vector<std::string> expected(1);
    for (char c : line) {
      if (c == '|')
        expected.emplace_back();
      else
        expected.back().push_back(c);
    }
    std::vector<std::size_t> wanted;
    for (std::size_t i = 0; i < expected.size() + 3; ++i)
      if (random() % 4 == 0) wanted.push_back(i);
    fields.want(wanted);
    fields.split(line);
    ASSERT_EQ(fields.count(), expected.size()) << line;
    for (std::size_t i : wanted) {
      if (i < expected.size()) {
        ASSERT_EQ(fields.field(i), expected[i]) << line << " field " << i;
      }
    }
  }
}

// The usual texts are read through the full format's integer conversions:
// each reading is the exact decimal rule's, for every text, usual or not.
TEST(GhcnhValuesTest, EveryReadingIsItsDecimalRule) {
  std::mt19937 random(11);
  std::vector<std::string> texts = {
      "0",     "0.0",    "-0.0",    "+0",       "18.6",  "090",    "90.0",    "999", "999.0",
      "22000", "+22000", "22000.0", "+01036",   "-1.7",  "12.25",  "0.25722", ".5",  "5.",
      "1e3",   " 5",     "9999999", "99999999", "-9999", "1000.0", "--1",     "VRB", ""};
  for (int i = 0; i < 20000; ++i) {
    std::string t(1 + random() % 9, '0');
    for (char& c : t) c = "0123456789.-+ 9"[random() % 15];
    texts.push_back(t);
    texts.push_back(std::to_string(int(random() % 200000) - 100000));
    texts.push_back(std::to_string(int(random() % 100000)) + "." + std::to_string(random() % 10));
  }
  for (const std::string& t : texts) {
    const auto d = parseDecimal(t);
    const std::optional<int> none;
    ASSERT_EQ(ghcnhDecimal(t), d) << t;
    ASSERT_EQ(ghcnhDegrees(t), d ? wholeDegrees(*d) : none) << t;
    ASSERT_EQ(ghcnhKnots(t), d ? knotsFrom(*d, SpeedUnit::MetresPerSecond) : none) << t;
    ASSERT_EQ(ghcnhDirection(t), d ? directionCode(*d) : none) << t;
    ASSERT_EQ(isGhcnh999(t), d && wholeValue(*d) == 999) << t;
    ASSERT_EQ(ghcnhFahrenheit(t), d ? fahrenheitFrom(*d, TemperatureUnit::Celsius) : none) << t;
    ASSERT_EQ(ghcnhHeight(t, false), d ? ceilingFrom(*d, LengthUnit::Metres) : Ceiling{}) << t;
    const Ceiling unlimited = d && wholeValue(*d) == 22000 ? Ceiling{Ceiling::Unlimited, 0}
                              : d                          ? ceilingFrom(*d, LengthUnit::Metres)
                                                           : Ceiling{};
    ASSERT_EQ(ghcnhHeight(t, true), unlimited) << t;
  }
}

TEST(GhcnhCodesTest, QualityCodes) {
  struct Case {
    const char* quality;
    int source;
    bool failed;
  } cases[] = {
      {"", 343, false},
      {" ", 343, false},
      {"0", 343, false},
      {"1", 343, false},
      {"4", 343, false},
      {"5", 343, false},
      {"9", 343, false},
      {"9-Missing", 220, false},
      {"2", 343, true},
      {"3", 343, true},
      {"6", 343, true},
      {"7", 343, true},
      {"2", 220, true},
      {"5", 220, true},
      {"5", 221, true},
      {"5", 222, true},
      {"5", 223, true},
      {"5", 347, true},
      {"5", 348, true},
      {"5", 346, false},
      {"1", 345, true},
      {"3", 345, true},
      {"0", 345, false},
      // legacy letters of an accepted, inserted or replaced value
      {"A", 343, false},
      {"I", 343, false},
      {"M", 343, false},
      {"P", 343, false},
      {"R", 343, false},
      // U and C are legacy letters too, but also checks of v1.0.1: failed
      {"U", 343, true},
      {"C", 343, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isFailedGhcnhQuality(c.quality, c.source), c.failed) << c.quality << " " << c.source;
  // Every letter of the quality checks of either layout, and no other byte
  // that is not a digit.
  const std::string checks = std::string("LoFUDdWKCTShVwNEpH") + "abcdefhiklmnoprstuvwxz";
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (c >= '0' && c <= '9') continue;  // a legacy code
    const bool failed = checks.find(c) != std::string::npos;
    EXPECT_EQ(isFailedGhcnhQuality(std::string(1, c), 343), failed) << b;
    EXPECT_EQ(isFailedGhcnhQuality(std::string("A") + c, 343), failed) << b;
  }
  EXPECT_TRUE(isFailedGhcnhQuality("wz", 343));
  EXPECT_EQ(ghcnhSource("343"), 343);
  EXPECT_EQ(ghcnhSource(" 220-x"), 220);
  EXPECT_EQ(ghcnhSource(""), -1);
}

// The documentation's report types read `FM-15`, `FM-16`; the v1.0.1 files
// write `FM15-METAR`, `FM16-SPECI` (cut to 10 characters), the v1.1.0 files
// `FM15`, `FM16`: every spelling is read.
TEST(GhcnhCodesTest, MeasurementCodesAndReportTypes) {
  for (auto [code, letter] : {std::pair{"C-Calm", 'C'},
                              {"C", 'C'},
                              {"V-Variable", 'V'},
                              {"V", 'V'},
                              {"N-Normal", 'N'},
                              {"", '\0'},
                              {"Calm", '\0'},
                              {"07-Seven-o", '\0'}})
    EXPECT_EQ(ghcnhMeasurementLetter(code), letter) << code;
  for (const char* type :
       {"FM16-SPECI", "FM16", "FM-16", "SOD", "SOM", "SOD  ", "SOD_4-USA", "SOD-ASOS-A"})
    EXPECT_TRUE(isGhcnhTypeNeverUsed(type)) << type;
  for (const char* type : {"FM15-METAR", "FM15", "FM12-SYNOP", "FM12", "SAO-Airway", "SAO", "AUTO",
                           "AUTO_4-USA", "0", "", "SODA", "FM161"})
    EXPECT_FALSE(isGhcnhTypeNeverUsed(type)) << type;
}

// The documentation lists sky cover as the oktas codes 00-10 and 99; the
// files write the layer's kind and its oktas after a colon (`BKN:07`), with
// `X:10` for a missing cover: the files are followed.
TEST(GhcnhCodesTest, CoverCodes) {
  struct Case {
    const char* code;
    int oktas;  // -1: not usable
    bool opaque;
  } cases[] = {
      {"CLR:00", 0, false}, {"FEW:01", 1, false}, {"FEW:02", 2, false}, {"SCT:03", 3, false},
      {"SCT:04", 4, false}, {"BKN:05", 5, true},  {"BKN:06", 6, true},  {"BKN:07", 7, true},
      {"OVC:08", 8, true},  {"VV:09", 9, true},   {"X:10", -1, false},  {"BKN:99", -1, false},
      {"BKN", -1, false},   {":05", -1, false},   {"BKN:5", -1, false}, {"", -1, false},
  };
  for (const Case& c : cases) {
    const auto cover = ghcnhCover(c.code);
    EXPECT_EQ(cover ? cover->oktas : -1, c.oktas) << c.code;
    if (cover) {
      EXPECT_EQ(cover->opaque, c.opaque) << c.code;
    }
  }
}

TEST(GhcnhCodesTest, StationFromTheWmoNumberElseTheId) {
  struct Case {
    const char* id;
    const char* name;
    int station;
  } cases[] = {
      {"GMW00010147", "HAMBURG FUHLSBUETTEL [WMO=08521]", 8521},  // the WMO number first
      {"USW00013967", "OKLAHOMA CY WILL ROGERS WORLD", 13967},    // then the ID's last five digits
      {"FPI0000NTAT", "TUBUAI", -1},
      {"FPI0000NTAT", "TUBUAI [WMO=91948]", 91948},
      {"FPI0000NTAT", "TUBUAI [WMO=]", -1},
      {"FPI0000NTAT", "TUBUAI [WMO=919481]", -1},
      {"USW00013967", "X [WMO=9194A]", 13967},
      {"1234", "", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ghcnhStation(c.id, c.name), c.station) << c.id << " " << c.name;
}

// Rows under a header of either layout, each element with its five
// attribute columns, written by column name.
class Rows {
 public:
  explicit Rows(bool v110) : v110_(v110) {
    names_ = v110
                 ? std::vector<std::string>{"STATION", "Station_name", "DATE",   "Year",    "Month",
                                            "Day",     "Hour",         "Minute", "LATITUDE"}
                 : std::vector<std::string>{"Station_ID", "Station_name", "Year",   "Month",
                                            "Day",        "Hour",         "Minute", "Latitude"};
    std::vector<std::string> elements = {"temperature", "wind_direction", "wind_speed",
                                         "wind_gust"};
    const std::vector<std::string> sky =
        v110 ? std::vector<std::string>{"ceiling_height",
                                        "sky_cover_layer_1",
                                        "sky_cover_layer_2",
                                        "sky_cover_layer_baseht_1",
                                        "sky_cover_layer_baseht_2",
                                        "sky_cover_summation_1",
                                        "sky_cover_summation_2",
                                        "sky_cover_summation_baseht_1",
                                        "sky_cover_summation_baseht_2",
                                        "REM"}
             : std::vector<std::string>{
                   "sky_cover_1", "sky_cover_baseht_1", "sky_cover_2", "sky_cover_baseht_2",
                   "sky_cover_3", "sky_cover_baseht_3", "remarks"};
    elements.insert(elements.end(), sky.begin(), sky.end());
    for (const std::string& e : elements)
      for (const char* a : {"", "_Measurement_Code", "_Quality_Code", "_Report_Type",
                            "_Source_Code", "_Source_Station_ID"})
        names_.push_back(e + a);
  }

  std::string header() const { return join(names_); }

  // A row of 2024-01-01 02:00 from USW00013967, the report type FM15, with
  // these columns set.
  std::string row(const std::map<std::string, std::string>& set) const {
    std::map<std::string, std::string> all = {{"Station_ID", "USW00013967"},
                                              {"STATION", "USW00013967"},
                                              {"Station_name", "OKLAHOMA CY"},
                                              {"Year", "2024"},
                                              {"Month", "01"},
                                              {"Day", "01"},
                                              {"Hour", "02"},
                                              {"Minute", "00"},
                                              {"DATE", "2024-01-01T02:00:00"}};
    for (const auto& [name, value] : set) all[name] = value;
    std::vector<std::string> fields;
    for (const std::string& n : names_) fields.push_back(all.count(n) ? all[n] : "");
    return join(fields);
  }

  bool v110() const { return v110_; }

 private:
  static std::string join(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "|" : "") + fields[i];
    return s;
  }
  bool v110_;
  std::vector<std::string> names_;
};

std::string recordOf(const Report& r) {
  char out[RECORD_LENGTH + 2];
  formatRecord(r.station, nearestHour(r.time), r.fields, out);
  return std::string(out, RECORD_LENGTH);
}

struct Read {
  LineResult result;
  Report report;
};

Read readRow(const Rows& rows, const std::map<std::string, std::string>& set) {
  GhcnhReader reader(false, true);
  Read r;
  EXPECT_EQ(reader.readLine(rows.header(), r.report).kind, LineKind::Nothing);
  r.result = reader.readLine(rows.row(set), r.report);
  EXPECT_EQ(reader.failure(), "");
  return r;
}

// The record fields from column 14 (ceiling, direction, speed, temperature,
// total and opaque cover) of one row.
std::string fieldsOf(const Rows& rows, const std::map<std::string, std::string>& set) {
  const Read r = readRow(rows, set);
  EXPECT_EQ(r.result.kind, LineKind::Report) << r.result.reason;
  return recordOf(r.report).substr(13);
}

TEST(GhcnhReaderTest, RecognisesBothHeaders) {
  EXPECT_TRUE(looksLikeGhcnhHeader(Rows(false).header()));
  EXPECT_TRUE(looksLikeGhcnhHeader(Rows(true).header()));
  EXPECT_TRUE(looksLikeGhcnhHeader("\xEF\xBB\xBF" + Rows(true).header()));
  EXPECT_FALSE(looksLikeGhcnhHeader("Station_ID,Station_name,Year,Month,Day,Hour,Minute,"));
  EXPECT_FALSE(looksLikeGhcnhHeader("USW00013967|OKLAHOMA CY|2024|01|01|02|00|"));
  // a row whose first byte is that of a header or of the mark
  EXPECT_FALSE(looksLikeGhcnhHeader("SWE00012345|STOCKHOLM|2024|01|01|02|00|"));
  EXPECT_FALSE(looksLikeGhcnhHeader("\xEF\xBB\xBFUSW00013967|OKLAHOMA CY|2024|01|01|02|00|"));
  EXPECT_FALSE(looksLikeGhcnhHeader(""));
}

TEST(GhcnhReaderTest, WindInEverySpelling) {
  struct Case {
    const char *direction, *directionCode, *speed, *speedCode;
    const char* expected;  // direction and speed of the record
    bool variable;
  } cases[] = {
      {"270", "N-Normal", "5.1", "N-Normal", "27010", false},
      {"270", "N", "5.1", "N", "27010", false},
      {"90.0", "N", "5.1", "N", "09010", false},        // v1.1.0 writes decimal degrees
      {"010", "N", "5.1", "N", "01010", false},         // v1.0.1 three digits
      {"000", "N", "5.1", "N", "36010", false},         // 000 with a speed is north, as for ISD
      {"", "C-Calm", "0.0", "C-Calm", "00000", false},  // v1.0.1 calm (the files: direction empty)
      {"999", "C", "0", "C", "00000", false},           // v1.1.0 calm (the files: direction 999)
      {"000", "C", "0", "C", "00000", false},           // the documentation's calm
      {"120", "N", "2.1", "C", "00000", false},         // code C: a calm whatever the speed
      {"120", "C", "", "", "00000", false},             // code C of the direction alone
      {"120", "N", "0.25721", "N", "00000", false},     // rounds to 0 knots: a calm
      {"VRB", "V-Variable", "1.0", "V-Variable", "  002", true},  // v1.0.1 variable
      {"999", "V", "3.1", "V", "  006", true},                    // v1.1.0 variable
      {"999", "N", "3.1", "N", "  006", true},                    // 999 alone
      {"VRB", "", "3.1", "", "  006", true},
      {"120", "V", "3.1", "N", "  006", true},   // code V of the direction alone
      {"VRB", "V", "0.1", "V", "00000", false},  // variable at calm speed: a calm
      {"VRB", "V", "", "V", "     ", false},     // no speed: nothing to mark
      {"", "", "", "", "     ", false},
      {"270", "N", "", "", "27   ", false},
      {"", "", "5.1", "N", "  010", false},
      {"abc", "N", "5.1", "N", "  010", false},  // not a number: missing
      {"361", "N", "5.1", "N", "  010", false},
      {"270", "N", "-1.0", "N", "27   ", false},
      {"270", "N", "514.0", "N", "27999", false},
      {"270", "N", "514.2", "N", "27   ", false},
  };
  for (bool v110 : {false, true}) {
    const Rows rows(v110);
    for (const Case& c : cases) {
      const Read r = readRow(rows, {{"wind_direction", c.direction},
                                    {"wind_direction_Measurement_Code", c.directionCode},
                                    {"wind_speed", c.speed},
                                    {"wind_speed_Measurement_Code", c.speedCode}});
      ASSERT_EQ(r.result.kind, LineKind::Report);
      EXPECT_EQ(recordOf(r.report).substr(16, 5), c.expected)
          << c.direction << " " << c.speed << " " << c.speedCode;
      EXPECT_EQ(r.report.fields.variableWind(), c.variable) << c.direction << " " << c.speed;
    }
  }
}

TEST(GhcnhReaderTest, MetresPerSecondToKnotsExactlyAtTheHalves) {
  // knots = m/s / 0.51444, half up, from the decimal text
  struct Case {
    const char* speed;
    const char* knots;
  } cases[] = {
      {"0.25722", "001"}, {"0.257219", "000"}, {"0.77166", "002"}, {"0.771659", "001"},
      {"12.9", "025"},    {"1.28610", "003"},  {"1.2860", "002"},  {"5.40162", "011"},
      {"5.40161", "010"}, {"0.3", "001"},
  };
  const Rows rows(true);
  for (const Case& c : cases)
    EXPECT_EQ(fieldsOf(rows, {{"wind_direction", "180"}, {"wind_speed", c.speed}}).substr(5, 3),
              c.knots)
        << c.speed;
}

// Without the fast path every number goes through the exact rules: each
// spelling, in each column a number is read from, gives the same report.
TEST(GhcnhReaderTest, EveryNumberReadsTheSameWithoutTheIntegerConversions) {
  const char* const texts[] = {"0",     "0.0",    "-0.0", "+0",      "18.6",     "090",
                               "90.0",  "360",    "999",  "999.0",   "22000",    "+22000",
                               "1036",  "+01036", "-1.7", "-40.0",   "12.25",    "0.25722",
                               ".5",    "5.",     "1e3",  "9999999", "99999999", "1000.0",
                               "514.2", "--1",    "VRB",  "x"};
  const char* const columns[] = {
      "wind_speed",     "wind_direction",           "temperature",
      "ceiling_height", "sky_cover_layer_baseht_1", "sky_cover_baseht_1"};
  for (bool v110 : {false, true}) {
    const Rows rows(v110);
    GhcnhReader fast(false, true), exact(false, false);
    Report a, b;
    fast.readLine(rows.header(), a);
    exact.readLine(rows.header(), b);
    for (const char* column : columns)
      for (const char* text : texts) {
        std::map<std::string, std::string> set = {{"wind_speed", "5.1"},
                                                  {"wind_direction", "270"},
                                                  {"temperature", "12.3"},
                                                  {"sky_cover_layer_1", "OVC:08"},
                                                  {"sky_cover_1", "BKN:07"}};
        set[column] = text;
        const std::string row = rows.row(set);
        ASSERT_EQ(fast.readLine(row, a).kind, LineKind::Report) << row;
        ASSERT_EQ(exact.readLine(row, b).kind, LineKind::Report) << row;
        EXPECT_EQ(a.station, b.station) << row;
        EXPECT_EQ(a.fields, b.fields) << column << " " << text;
      }
  }
}

TEST(GhcnhReaderTest, AFailedQualityCodeMakesTheValueMissing) {
  const Rows rows(false);
  struct Case {
    std::map<std::string, std::string> set;
    const char* expected;  // columns 14-28
  } cases[] = {
      {{{"wind_direction", "270"}, {"wind_speed", "5.1"}, {"temperature", "5.0"}},
       "   27010 41    "},
      {{{"wind_direction", "270"}, {"wind_direction_Quality_Code", "3"}, {"wind_speed", "5.1"}},
       "     010       "},
      {{{"wind_direction", "270"}, {"wind_speed", "5.1"}, {"wind_speed_Quality_Code", "7"}},
       "   27          "},
      {{{"wind_direction", "270"},
        {"wind_speed", "5.1"},
        {"wind_speed_Quality_Code", "5"},
        {"wind_speed_Source_Code", "220"}},
       "   27          "},
      {{{"wind_direction", "270"},
        {"wind_speed", "5.1"},
        {"wind_speed_Quality_Code", "5"},
        {"wind_speed_Source_Code", "343"}},
       "   27010       "},
      {{{"temperature", "5.0"}, {"temperature_Quality_Code", "6"}}, "               "},
      {{{"temperature", "5.0"}, {"temperature_Quality_Code", "o"}}, "               "},
      {{{"temperature", "5.0"}, {"temperature_Quality_Code", "A"}}, "         41    "},
      // a failed speed is no calm, whatever its code says
      {{{"wind_speed", "0.0"},
        {"wind_speed_Measurement_Code", "C-Calm"},
        {"wind_speed_Quality_Code", "2"}},
       "               "},
      // the real 1931 calm: direction failed by the winds check (w), speed good
      {{{"wind_direction_Measurement_Code", "C-Calm"},
        {"wind_direction_Quality_Code", "w"},
        {"wind_speed", "0.0"},
        {"wind_speed_Measurement_Code", "C-Calm"},
        {"wind_speed_Quality_Code", "5"}},
       "   00000       "},
      // a variable direction that failed its check is only missing
      {{{"wind_direction", "VRB"}, {"wind_direction_Quality_Code", "w"}, {"wind_speed", "3.1"}},
       "     006       "},
      {{{"sky_cover_1", "BKN:07"},
        {"sky_cover_baseht_1", "+01036"},
        {"sky_cover_1_Quality_Code", "3"}},
       "               "},
      {{{"sky_cover_1", "BKN:07"},
        {"sky_cover_baseht_1", "+01036"},
        {"sky_cover_baseht_1_Quality_Code", "3"}},
       "           0909"},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldsOf(rows, c.set), c.expected) << c.expected;
  EXPECT_FALSE(readRow(rows, {{"wind_direction", "VRB"},
                              {"wind_direction_Quality_Code", "w"},
                              {"wind_speed", "3.1"}})
                   .report.fields.variableWind());
}

TEST(GhcnhReaderTest, SkyCoverAndCeiling) {
  struct Case {
    bool v110;
    std::map<std::string, std::string> set;
    const char* expected;  // ceiling, total and opaque cover
  } cases[] = {
      {false, {}, "       "},                           // no layer: all missing
      {false, {{"sky_cover_1", "CLR:00"}}, "---0000"},  // no ceiling layer: unlimited
      {false, {{"sky_cover_1", "FEW:02"}, {"sky_cover_baseht_1", "+07620"}}, "---0300"},
      {false,
       {{"sky_cover_1", "SCT:04"},
        {"sky_cover_baseht_1", "+00091"},
        {"sky_cover_2", "OVC:08"},
        {"sky_cover_baseht_2", "+00335"}},
       "0111010"},
      {false,
       {{"sky_cover_1", "BKN:05"},
        {"sky_cover_baseht_1", "+01463"},
        {"sky_cover_2", "BKN:06"},
        {"sky_cover_baseht_2", "+00700"}},
       "0230808"},  // the lowest of the ceiling layers
      {false,
       {{"sky_cover_1", "VV:09"}, {"sky_cover_baseht_1", "+00030"}},
       "0011010"},                                    // obscured: opaque
      {false, {{"sky_cover_1", "X:10"}}, "       "},  // missing cover: as if no layer
      {false, {{"sky_cover_1", "X:10"}, {"sky_cover_2", "SCT:03"}}, "---0400"},
      {false, {{"sky_cover_1", "BKN:07"}}, "   0909"},  // a ceiling layer without its height
      {false,
       {{"sky_cover_baseht_1", "+01829"}},
       "       "},  // a height without a cover (real, 1931)
      {true, {{"ceiling_height", "22000"}, {"sky_cover_layer_1", "FEW:01"}}, "---0100"},
      {true, {{"ceiling_height", "1036"}}, "034    "},  // ceiling_height, no layers
      {true,
       {{"ceiling_height", "1036"},
        {"ceiling_height_Quality_Code", "3"},
        {"sky_cover_layer_1", "OVC:08"},
        {"sky_cover_layer_baseht_1", "300"}},
       "   1010"},  // failed: missing, the layers not asked
      {true, {{"sky_cover_layer_1", "OVC:08"}, {"sky_cover_layer_baseht_1", "300"}}, "0101010"},
      // summations are read from the US automated sources 343 and 344 only
      {true,
       {{"sky_cover_summation_1", "BKN:06"},
        {"sky_cover_summation_baseht_1", "600"},
        {"sky_cover_summation_1_Source_Code", "343"}},
       "0200808"},
      {true,
       {{"sky_cover_summation_1", "BKN:06"},
        {"sky_cover_summation_baseht_1", "600"},
        {"sky_cover_summation_1_Source_Code", "344"}},
       "0200808"},
      {true,
       {{"sky_cover_summation_1", "BKN:06"},
        {"sky_cover_summation_baseht_1", "600"},
        {"sky_cover_summation_1_Source_Code", "220"}},
       "       "},
      {true,
       {{"sky_cover_layer_1", "SCT:03"},
        {"sky_cover_summation_1", "OVC:08"},
        {"sky_cover_summation_baseht_1", "900"},
        {"sky_cover_summation_1_Source_Code", "343"}},
       "0301010"},
  };
  for (const Case& c : cases) {
    const std::string fields = fieldsOf(Rows(c.v110), c.set);
    EXPECT_EQ(fields.substr(0, 3) + fields.substr(11, 4), c.expected) << c.expected;
  }
}

TEST(GhcnhReaderTest, TimeStationTypeAndUnreadableRows) {
  const Rows rows(true);
  struct Case {
    std::map<std::string, std::string> set;
    const char* record;  // the first 13 columns; empty when unreadable
  } cases[] = {
      {{}, "1396724010102"},
      {{{"Month", "1"}, {"Day", "1"}, {"Hour", "2"}, {"Minute", "0"}},
       "1396724010102"},                      // unpadded
      {{{"Minute", "30"}}, "1396724010103"},  // half past belongs to the next hour
      {{{"Hour", "23"}, {"Minute", "53"}, {"Day", "31"}, {"Month", "12"}}, "1396725010100"},
      {{{"Station_name", "X [WMO=72353]"}}, "7235324010102"},
      {{{"Month", "13"}}, ""},
      {{{"Day", "30"}, {"Month", "2"}}, ""},
      {{{"Hour", "24"}}, ""},
      {{{"Year", "24"}}, ""},
      {{{"Minute", "5a"}}, ""},
      {{{"Hour", "002"}}, ""},
      {{{"Day", ""}}, ""},
  };
  for (const Case& c : cases) {
    const Read r = readRow(rows, c.set);
    if (*c.record == '\0') {
      EXPECT_EQ(r.result.kind, LineKind::Unreadable) << recordOf(r.report);
    } else {
      ASSERT_EQ(r.result.kind, LineKind::Report) << c.record << r.result.reason;
      EXPECT_EQ(recordOf(r.report).substr(0, 13), c.record);
    }
  }
  // The row is judged by its wind's report type, else by its first value's.
  struct Type {
    std::map<std::string, std::string> set;
    bool notUsed;
  } types[] = {
      {{{"wind_speed", "5.1"},
        {"wind_speed_Report_Type", "FM16"},
        {"temperature_Report_Type", "FM15"}},
       true},
      {{{"wind_speed", "5.1"},
        {"wind_speed_Report_Type", "FM15"},
        {"temperature_Report_Type", "SOD"}},
       false},
      {{{"wind_direction_Report_Type", "FM16-SPECI"}}, true},
      {{{"temperature_Report_Type", "SOM"}}, true},
      {{{"sky_cover_layer_1", "CLR:00"}, {"sky_cover_layer_1_Report_Type", "SOD"}}, true},
      {{{"temperature_Report_Type", "FM12"}}, false},
  };
  for (const Type& t : types) {
    const Report r = readRow(rows, t.set).report;
    EXPECT_EQ(r.typeNotUsed, t.notUsed);
    if (t.notUsed) {
      EXPECT_EQ(r.fields, HourFields{});  // its values are not read
    }
  }

  GhcnhReader reader(false, true);
  Report report;
  reader.readLine(rows.header(), report);
  const std::string good = rows.row({});
  for (const std::string& bad :
       {good.substr(0, good.size() - 1 - good.size() / 2), good + "|", std::string("TOOSHORT")})
    EXPECT_EQ(reader.readLine(bad, report).kind, LineKind::Unreadable) << bad;
}

TEST(GhcnhReaderTest, HeadersFoundByNameAndReadAgainFurtherDown) {
  // Columns in another order, with columns the reader does not know (QC flags).
  const std::string header =
      "STATION|Station_name|DATE|Year|Month|Day|Hour|Minute|wind_speed_QC_flag|wind_speed|wind_"
      "direction|"
      "wind_speed_Measurement_Code";
  GhcnhReader reader(false, true);
  Report report;
  EXPECT_EQ(reader.readLine(header, report).kind, LineKind::Nothing);
  ASSERT_EQ(reader.readLine("USW00013967|N||2024|1|1|2|0|X|5.1|270|N", report).kind,
            LineKind::Report);
  EXPECT_EQ(recordOf(report).substr(16, 5), "27010");
  // A v1.0.1 header further down: the rows after it are read by it.
  const Rows v101(false);
  EXPECT_EQ(reader.readLine(v101.header(), report).kind, LineKind::Nothing);
  ASSERT_EQ(
      reader.readLine(v101.row({{"wind_speed", "12.9"}, {"wind_direction", "010"}}), report).kind,
      LineKind::Report);
  EXPECT_EQ(recordOf(report).substr(16, 5), "01025");
  EXPECT_EQ(reader.readLine("", report).kind, LineKind::Nothing);

  // A line that only looks like a header is a row before the header.
  GhcnhReader none(false, true);
  EXPECT_EQ(none.readLine("STATION|Station_name|DATE|Year|Month|Day|Hour|Minute_x|", report).kind,
            LineKind::Unreadable);
}

TEST(GhcnhReaderTest, AStationWithoutANumberNeedsTheOption) {
  const Rows rows(false);
  const std::string row = rows.row({{"Station_ID", "FPI0000NTAT"}, {"Station_name", "TUBUAI"}});
  Report report;
  GhcnhReader reader(false, true);
  reader.readLine(rows.header(), report);
  reader.readLine(row, report);
  EXPECT_TRUE(reader.failureIsUsage());
  EXPECT_NE(reader.failure().find("give --station"), std::string::npos) << reader.failure();
  GhcnhReader given(true, true);
  given.readLine(rows.header(), report);
  EXPECT_EQ(given.readLine(row, report).kind, LineKind::Report);
  EXPECT_EQ(given.failure(), "");
}

}  // namespace
}  // namespace obsimport
