// The readers: an ISD full-format line, a global-hourly row, an ISD-Lite
// line, a generic CSV row with its options, the time formats, and the
// record they end in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "isd_sample.h"
#include "obsimport/readers/csv_rows.h"
#include "obsimport/readers/format_recognition.h"
#include "obsimport/readers/generic_csv.h"
#include "obsimport/readers/global_hourly.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/readers/isd_lite.h"
#include "obsimport/readers/time_format.h"
#include "obsimport/report/civil_time.h"
#include "obsimport/report/record.h"

namespace obsimport {
namespace {

// The two spare bytes leave room for whatever formatRecord puts after the record; only the first
// RECORD_LENGTH characters are returned, so the tests compare the record columns alone.
std::string recordOf(const Report& r) {
  char out[RECORD_LENGTH + 2];
  // The hour in the record is the nearest one, not the one written in the line: 00:53 on
  // 2020-01-01 ends as 20010101, hour 01.
  formatRecord(r.station, nearestHour(r.time), r.fields, out);
  return std::string(out, RECORD_LENGTH);
}

// The record fields from column 14 (ceiling, direction, speed, temperature,
// total and opaque cover) of one line.
std::string fieldsOf(const std::string& line) {
  // EXPECT is used here because gtest's ASSERT macros need a function returning void. After a
  // failure the helper still returns a record, so look at the reason printed first. In the
  // returned text the ceiling is at offset 0, direction at 3, speed at 5, temperature at 8, total
  // cover at 11 and opaque cover at 13.
  Report r;
  const LineResult result = readIsdLine(line, r);
  EXPECT_EQ(result.kind, LineKind::Report) << result.reason;
  return recordOf(r).substr(13);
}

TEST(IsdLineTest, ReadsTheFixedPartAndTheGroups) {
  Report r;
  // kLine holds 0071, that is 7.1 m/s or 13.80 knots, which gives 014; -0037 is -3.7 C or 25.34 F,
  // which gives 25.
  ASSERT_EQ(readIsdLine(kLine, r).kind, LineKind::Report);
  EXPECT_EQ(r.station, 9876);  // the WBAN id
  EXPECT_FALSE(r.typeNotUsed);
  // hour 01; 19 (190 degrees), 14 knots, -3.7 C = 25 F, GF1 total 06 -> 08, opaque 99 missing
  EXPECT_EQ(recordOf(r), "0987620010101   19014 2508  ");
  EXPECT_TRUE(looksLikeIsdLine(kLine));
  EXPECT_FALSE(looksLikeIsdLine("time,dir,speed"));
}

TEST(IsdLineTest, StationFromTheIds) {
  Report r;
  // 99999 in columns 11-15 stands for no WBAN id, so the station falls back to the USAF id in
  // columns 5-10: 720999 gives 72099.
  ASSERT_EQ(readIsdLine(with(kLine, 11, "99999"), r).kind, LineKind::Report);
  EXPECT_EQ(r.station, 72099);  // the first five digits of the USAF id
  // The two replacements do not overlap: columns 5-9 get the letter and columns 11-15 the missing
  // WBAN id. With neither id usable as a number the line is still a report, with station -1.
  ASSERT_EQ(readIsdLine(with(with(kLine, 11, "99999"), 5, "A1234"), r).kind, LineKind::Report);
  EXPECT_EQ(r.station, -1);
}

TEST(IsdLineTest, WindCodes) {
  struct Case {
    // Three digits of direction, its quality code, the wind type, four digits of speed in tenths
    // of m/s, and the speed's quality code. So 2701V00311 is 270 degrees, variable, 3.1 m/s = 6.03
    // knots: the speed 006 stays and the direction is left blank.
    const char* wind;  // columns 61-70
    const char* expected;
    // A blank direction beside a speed has two causes, a variable wind and a direction that cannot
    // be used. The record text is the same for both ("  006"), so only this flag tells 2701V00311
    // from 3611N00311.
    bool variable = false;
  } cases[] = {
      {"1901N00711", "19014"},  // normal
      {"1901N00712", "19   "},  // suspect speed
      {"1903N00711", "  014"},  // erroneous direction
      {"1906N00711", "  014"},
      {"1907N00711", "  014"},
      {"1904N00711", "19014"},
      {"9999C00001", "00000"},  // calm
      {"2701N00011", "00000"},  // rounds to 0 knots: a calm whatever the direction
      {"2701N00021", "00000"},  // 0.2 m/s = 0.39 knots: a calm
      {"2701N00031", "27001"},  // 0.3 m/s = 0.58 knots
      {"9999C99999", "     "},  // calm type without a speed: no wind observed
      {"1801C99999", "     "},
      {"2701C00311", "27006"},        // calm type with a speed: the wind as given
      {"2701V00311", "  006", true},  // variable: no direction
      {"9999V00311", "  006", true},
      {"2701V00021", "00000"},        // variable, but 0 knots: a calm
      {"2701V99999", "     "},        // variable without a speed: no wind
      {"2701V00312", "     "},        // variable with a suspect speed
      {"9999N00311", "  006", true},  // direction 999 with a speed: variable
      {"9999900311", "  006", true},
      {"9999C00311", "  006", true},
      {"9991N00311", "  006", true},
      {"9999N00011", "00000"},  // direction 999 and 0 knots: a calm
      {"9999999999", "     "},  // missing type and wind
      {"2701999999", "27   "},  // missing type: direction and speed as given
      {"2701900311", "27006"},
      {"3601N00311", "36006"},
      {"0001N00311", "36006"},
      {"0041N00311", "36006"},
      {"0051N00311", "01006"},
      {"3611N00311", "  006"},  // beyond 360 degrees: missing, not variable
      {"2701N99999", "27   "},
      {"2701N51391", "27999"},
      {"2701N51421", "27   "},  // 1000 knots is missing
      {"9999N51421", "     "},  // variable but 1000 knots: no wind
  };
  // Directions go to the nearest ten degrees and north is written 36: 004 gives 36, 005 gives 01.
  // The speed limit is tested after rounding: 513.9 m/s is 998.9 knots and gives 999, while 514.2
  // m/s is 999.5, rounds to 1000 and is missing because the field has three digits.
  for (const Case& c : cases) {
    Report r;
    ASSERT_EQ(readIsdLine(with(kLine, 61, c.wind), r).kind, LineKind::Report) << c.wind;
    // Offset 16 of the whole record is where the direction starts; two characters of direction and
    // three of speed follow.
    EXPECT_EQ(recordOf(r).substr(16, 5), c.expected) << c.wind;
    EXPECT_EQ(r.fields.variableWind(), c.variable) << c.wind;
  }
}

TEST(IsdLineTest, CeilingAndTemperatureCodes) {
  struct Case {
    // Column 71 takes five digits of ceiling in metres and a quality code; column 88 takes a sign,
    // four digits in tenths of a degree Celsius and a quality code.
    std::size_t column;
    const char* text;
    // The place of the expected text in what fieldsOf returns, not in the line: 0 for the ceiling,
    // 8 for the temperature.
    std::size_t at, width;
    const char* expected;
  } cases[] = {
      {71, "220001", 0, 3, "---"}, {71, "999999", 0, 3, "   "}, {71, "012001", 0, 3, "039"},
      {71, "000151", 0, 3, "000"}, {71, "000161", 0, 3, "001"}, {71, "012002", 0, 3, "   "},
      {71, "304641", 0, 3, "999"}, {71, "304651", 0, 3, "   "}, {88, "+02221", 8, 3, " 72"},
      {88, "-01501", 8, 3, "  5"}, {88, "+03841", 8, 3, "101"}, {88, "-02051", 8, 3, "-05"},
      {88, "-02611", 8, 3, "-15"}, {88, "+99999", 8, 3, "   "}, {88, "-99999", 8, 3, "   "},
      {88, "+02223", 8, 3, "   "}, {88, "-01751", 8, 3, "  1"}, {88, "-07251", 8, 3, "-99"},
      {88, "-07311", 8, 3, "   "},
  };
  // Ceilings come out in hundreds of feet: 15 m is 49 ft and gives 000, 16 m is 52 ft and gives
  // 001, and 30465 m rounds to 1000 hundreds, which does not fit and is missing. Temperatures
  // round halves away from zero: -17.5 C is 0.5 F and gives 1, -72.5 C is -98.5 F and gives -99.
  // At -73.1 C the result would be -100, so the field is blank.
  for (const Case& c : cases)
    EXPECT_EQ(fieldsOf(with(kLine, c.column, c.text)).substr(c.at, c.width), c.expected) << c.text;
}

TEST(IsdLineTest, CoverFromGf1ThenGaThenGd) {
  // The first 105 columns are the fixed part, so each case supplies the whole of what follows and
  // no cover group of kLine is left to answer for a missing one.
  const std::string fixed = kLine.substr(0, 105);
  struct Case {
    const char* section;
    const char* covers;  // total and opaque
  } cases[] = {
      {"ADDGF10403199", "0504"},
      {"ADDGF10403399", "    "},              // suspect: both missing
      {"ADDGF19999199GA1071GA2031", "09  "},  // GF1 unusable: the largest GA layer
      {"ADDGF11099199GA1031", "04  "},        // 10 is partial obscuration
      {"ADDGA1091GA2081", "10  "},            // 9 (obscured) is the largest
      {"ADDGA1083GD13991", "09  "},           // GA suspect: GD 3 (BKN) = 7 oktas = 09
      {"ADDGD1099GD25991", "10  "},           // GD 0 (CLR) and 5 (obscured, 9 oktas): the largest
      {"ADDGD16991", "    "},                 // state 6 is missing
      {"ADDGF1040", "    "},                  // cut short
      {"ADDMA1REMGF10403199", "    "},        // after REM: not in the section
      {"XXXGF10403199", "    "},              // no ADD
      {"ADDGF10001199", "0001"},
      {"ADDGF10808199", "1010"},
      {"ADDGF10909199", "1010"},
  };
  // Eighths become tenths: in ADDGF10403199 the total 04 gives 05 and the opaque 03 gives 04,
  // hence 0504. GA and GD groups supply only a total, so the last two characters stay blank in
  // those cases.
  for (const Case& c : cases)
    EXPECT_EQ(fieldsOf(fixed + c.section).substr(11, 4), c.covers) << c.section;
}

TEST(IsdLineTest, ReportTypesAndUnreadableLines) {
  // Types are padded to five characters so that the whole of columns 42-46 is overwritten. A type
  // that is not used is still a readable report; it is marked by typeNotUsed and not by the line's
  // kind, and a caller has to look at both.
  for (const char* type : {"SOD  ", "SOM  ", "FM-16"}) {
    Report r;
    ASSERT_EQ(readIsdLine(with(kLine, 42, type), r).kind, LineKind::Report);
    EXPECT_TRUE(r.typeNotUsed) << type;
  }
  for (const char* type : {"FM-15", "FM-12", "AUTO ", "SY-MT"}) {
    Report r;
    ASSERT_EQ(readIsdLine(with(kLine, 42, type), r).kind, LineKind::Report);
    EXPECT_FALSE(r.typeNotUsed) << type;
  }
  // Each line breaks one thing in kLine, so the reason must come from that field. The dates cover
  // a day that does not exist (30 February), the hour 24, and a blank in place of a digit.
  struct Case {
    std::string line;
    const char* reason;
  } cases[] = {
      {kLine.substr(0, 104), "shorter than 105 columns"},
      {with(kLine, 16, "202002300053"), "invalid date and time"},
      {with(kLine, 16, "202001012400"), "invalid date and time"},
      {with(kLine, 16, "20200101006 "), "invalid date and time"},
      {with(kLine, 61, "19 "), "wind direction is not 3 digits"},
      {with(kLine, 66, "00-1"), "wind speed is not 4 digits"},
      {with(kLine, 71, "2200A"), "ceiling is not 5 digits"},
      {with(kLine, 88, " 0037"), "temperature is not a sign and 4 digits"},
      {with(kLine, 88, "-00 7"), "temperature is not a sign and 4 digits"},
  };
  for (const Case& c : cases) {
    Report r;
    const LineResult result = readIsdLine(c.line, r);
    EXPECT_EQ(result.kind, LineKind::Unreadable) << c.line;
    EXPECT_STREQ(result.reason, c.reason);
  }
  Report r;
  // An empty line is Nothing, not Unreadable, although it too is shorter than 105 columns.
  EXPECT_EQ(readIsdLine("", r).kind, LineKind::Nothing);
  // The boundary from the other side: 105 columns with no additional section are enough, where 104
  // are refused above.
  EXPECT_EQ(readIsdLine(kLine.substr(0, 105), r).kind, LineKind::Report);
}

// Feeds lines to a CSV reader; returns the records (or "unreadable: why").
template <class Reader>
std::vector<std::string> readRows(Reader& reader, char delimiter,
                                  const std::vector<std::string>& lines) {
  CsvRows rows(delimiter);
  std::vector<std::string> out;
  bool header = true;
  // Counts lines fed, not rows, because a quoted field can spread one row over several lines.
  long n = 0;
  const auto row = [&] {
    if (header) {
      // Cleared before the header is checked, so a header that lacks a column is noted once and
      // the rows after it are still read as data. AnEmptyNameIsNoColumnFound depends on this.
      header = false;
      if (const auto lacking = reader.readHeader(rows)) out.push_back("no column " + *lacking);
      return;
    }
    Report r;
    const LineResult result = reader.readRow(rows, r);
    if (result.kind == LineKind::Report)
      out.push_back(recordOf(r));
    else
      out.push_back(std::string("unreadable: ") + result.reason);
  };
  // feed returns true only when a line completes a row; an empty line or an open quote completes
  // none, so row() may run fewer times than there are lines.
  for (const std::string& line : lines)
    if (rows.feed(line, ++n)) row();
  // The input may end while a row is still pending; finish tells whether there is one left to
  // read.
  if (rows.finish()) row();
  return out;
}

TEST(GlobalHourlyTest, ReadsTheGroupsWithTheFullFormatsCodes) {
  GlobalHourlyReader reader;
  // The 11 characters of STATION are the USAF id and the WBAN id: 720538 and 00164 give station
  // 00164. In the first row 0046 is 4.6 m/s = 8.94 knots, giving 009, and +0010 is 1.0 C = 33.8 F,
  // giving 34. readRows does not look at typeNotUsed, so the SOD row shows up as a record with
  // blank fields.
  const std::vector<std::string> got = readRows(
      reader, ',',
      {"\"STATION\",\"DATE\",\"REPORT_TYPE\",\"WND\",\"CIG\",\"TMP\",\"GA1\",\"GD1\",\"GF1\"",
       R"("72053800164","2020-01-01T00:55:00","FM-15","160,1,N,0046,1","22000,1,9,N","+0010,1","08,1,+00900,1,99,9","4,99,1,+00900,1,9","")",
       R"("72053899999","2020-01-01T01:55:00","FM-15","999,9,C,0000,1","01200,1,9,N","-0012,1","","3,99,1","02,01,1,99")",
       R"("72053800164","2020-01-01T02:55:00","SOD  ","","","","","","")",
       R"("72053800164","2020-01-01T03:55:00","FM-15","160,1,N,0046,1","22000,1,9,N","+0010,1","","")",
       R"("72053800164","2020-01-01 04:55:00","FM-15","","","","","","")",
       R"("72053800164","2020-01-01T05:55:00","FM-15","160,1,N","","","","","")",
       R"("72053800164","2020-01-01T06:55:00","FM-15","16A,1,N,0046,1","","","","","")",
       R"("72053800164","2020-01-01T07:55:00","FM-15","","","","","","")",
       R"("72053800164","2020-01-01T08:55:00","FM-15","999,9,V,0031,1","","","","","")"});
  const std::vector<std::string> expected = {
      "0016420010101---16009 3410  ",  // GA1 8 oktas = 10 tenths
      "720532001010203900000 300301",  // WBAN 99999: USAF; a calm; GF1 02 -> 03 before GD
      "0016420010103               ",  // a summary: read, all missing (the type is flagged)
      "unreadable: field count differs from the header's",
      "unreadable: DATE is not YYYY-MM-DDTHH:MM:SS",
      "unreadable: WND has fewer than 5 parts",
      "unreadable: wind direction is not 3 digits",
      "0016420010108               ",  // empty groups are missing values
      "0016420010109     006       ",  // variable (the rows share the full format's codes)
  };
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(looksLikeGlobalHourlyHeader("\"STATION\",\"DATE\",\"SOURCE\""));
  EXPECT_FALSE(looksLikeGlobalHourlyHeader("STATION,DATE"));
}

TEST(IsdLiteTest, WindTemperatureAndCoverOfALine) {
  // The fields after the hour: temperature, dew point, pressure, direction,
  // speed (tenths of m/s), cover code, precipitation.
  struct Case {
    // Eight values, which with the year, month, day and hour put before them make the twelve a
    // line needs. The last case has nine because of its lone minus sign: joining "- 0" into one
    // number would make the count right, and the line must still be refused.
    const char* values;
    const char* expected;  // record columns 14-28, or why the line cannot be read
  } cases[] = {
      {"-33  -72 10196   270    41     8 -9999 -9999",
       "   27008 2610  "},  // 4.1 m/s = 7.97 knots, 8 oktas
      {"100 -9999 -9999     0     0 -9999     0    15", "   00000 50    "},  // calm
      {"100 0 0   270     0  4 0 0", "   00000 5005  "},  // speed 0 with a direction: a calm
      {"100 0 0    90     2  0 0 0", "   00000 5000  "},  // 0.2 m/s = 0.39 knots: a calm
      {"100 0 0    90     3  1 0 0", "   09001 5001  "},  // 0.3 m/s = 0.58 knots
      {"100 0 0    90     7  9 0 0", "   09001 5010  "},  // 0.7 m/s = 1.36 knots
      {"100 0 0    90     8 10 0 0", "   09002 50    "},  // 0.8 m/s = 1.56 knots; 10 is no cover
      {"100 0 0 -9999    41 99 0 0", "     008 50    "},  // direction missing
      {"100 0 0   999    41  0 0 0", "     008 5000  "},  // 999 is no direction here
      {"100 0 0   270 -9999  0 0 0", "   27    5000  "},  // speed missing
      {"100 0 0 -9999 -9999  0 0 0", "         5000  "},  // no wind
      {"100 0 0     0    41  0 0 0", "   36008 5000  "},  // 0 degrees with a speed is north
      {"100 0 0   270    -5  0 0 0", "   27    5000  "},  // a negative speed is missing
      {"100 0 0   270  9999  0 0 0", "   27    5000  "},  // 1944 knots: missing
      {"-9999 0 0 270   41 -9999 0 0", "   27008       "},
      {"-9999 0 0 270   41 -9999 0", "unreadable: not 12 integer fields"},
      {"-9999 0 0 270   41 -9999 0 0 0", "unreadable: not 12 integer fields"},
      {"-9999 0 0 270   4x -9999 0 0", "unreadable: not 12 integer fields"},
      {"+100 0 0 270   41 -9999 0 0", "unreadable: not 12 integer fields"},
      {"- 0 0 270   41 -9999 0 0 0", "unreadable: not 12 integer fields"},
  };
  for (const Case& c : cases) {
    const std::string line = std::string("2020 01 01 00 ") + c.values;
    Report r;
    const LineResult result = readIsdLiteLine(line, r);
    // A record or a reason goes into the same string, so one comparison covers both outcomes and a
    // row that changes from one to the other shows what it became.
    const std::string got = result.kind == LineKind::Report
                                ? recordOf(r).substr(13)
                                : std::string("unreadable: ") + result.reason;
    EXPECT_EQ(got, c.expected) << line;
    // Recognition has to agree with reading on every one of these lines; otherwise a file could be
    // taken for this format and then refused, or the reverse.
    EXPECT_EQ(looksLikeIsdLiteLine(line), result.kind == LineKind::Report) << line;
    // Unlike the full format, 999 with a speed is here just a missing direction, so the variable
    // flag must stay off.
    EXPECT_FALSE(r.fields.variableWind()) << line;
  }
  Report r;
  // A tab separates fields as well as blanks do, and a blank after the last field adds no
  // thirteenth one.
  ASSERT_EQ(readIsdLiteLine("1999\t12 31 23 0 0 0 0 0 0 0 0 ", r).kind, LineKind::Report);
  EXPECT_EQ(r.station, -1);  // the run's --station
  EXPECT_EQ(recordOf(r).substr(5, 8), "99123123");
  // With the minute at 0, rounding to the nearest hour leaves the hour as the line gives it: 23
  // stays 23 and does not pass into the next year.
  EXPECT_EQ(r.civil.minute, 0);
  EXPECT_STREQ(readIsdLiteLine("2020 01 01 24 0 0 0 0 0 0 0 0", r).reason, "invalid date and hour");
  EXPECT_STREQ(readIsdLiteLine("2019 02 29 00 0 0 0 0 0 0 0 0", r).reason, "invalid date and hour");
  EXPECT_EQ(readIsdLiteLine("", r).kind, LineKind::Nothing);
  EXPECT_EQ(recogniseFormat("2020 01 01 00   -33  -72 10196   270    41     8 -9999 -9999", false),
            InputFormat::IsdLite);
  // Twelve integers are not enough to be recognised: month 13 makes the date invalid and the
  // format unknown.
  EXPECT_EQ(recogniseFormat("2020 13 01 00   -33  -72 10196   270    41     8 -9999 -9999", false),
            InputFormat::Unknown);
  EXPECT_EQ(recogniseFormat(kLine, false), InputFormat::IsdFullFormat);
  EXPECT_FALSE(looksLikeIsdLiteLine(kLine));
}

TEST(GenericCsvTest, ColumnsUnitsAndMissingTexts) {
  GenericCsvOptions o;
  o.time = "when";
  o.direction = "dir";
  o.speed = "speed";
  o.speedUnit = SpeedUnit::MilesPerHour;
  o.temperature = "temp";
  o.temperatureUnit = TemperatureUnit::Fahrenheit;
  o.ceiling = "ceil";
  o.ceilingUnit = LengthUnit::Feet;
  o.totalCover = "tot";
  o.opaqueCover = "opq";
  o.coverUnit = CoverUnit::Tenths;
  o.delimiter = ';';
  // The blanks around -999 are deliberate input: they must not keep it from matching the fields
  // that hold -999 without them.
  o.missing = {"NA", " -999 "};
  o.station = 14734;
  GenericCsvReader reader(o);
  // The speeds are multiples of 1.15078 miles per hour to the knot: 10.35702 is 9 knots and
  // 3.45234 is 3. The ceiling 149 ft gives 001, and -50 ft is missing. The header's " when " has
  // to match the column name "when", so names are compared without their outer blanks.
  const std::vector<std::string> got = readRows(
      reader, ';',
      {" when ; dir;speed;temp;ceil;tot;opq", "2013-01-01T01:00;270;10.35702;39.02;2500;10;7",
       "2013-01-01 02:05:30; VRB ;3.45234;-0.5;-50;11;7.5", "2013-01-01T03:00;NA;0;NA;;;",
       "2013-01-01T04:00;-999;-999;-999;-999;-999;-999", "2013-01-01T24:00;270;3;1;1;1;1",
       "2013-01-01T05:00;270;3",
       "\"2013-01-01T06:00\";\"360\";\"1.15078\";\"1e2\";\"149\";\"0\";\"10\""});
  const std::vector<std::string> expected = {
      "147341301010102527009 391007",  // 9 knots, 39 F, 2500 ft
      "1473413010102     003-01    ",  // VRB; -0.5 F is -1; cover 11 and 7.5 are not tenths
      "1473413010103   00000       ",  // a calm whatever the direction
      "1473413010104               ",  // every -999 missing
      "unreadable: the time does not match its format",
      "unreadable: not as many fields as the header row",
      "147341301010600136001   0010",  // quoted fields; 1e2 is not a number
  };
  EXPECT_EQ(got, expected);
}

TEST(GenericCsvTest, DatePartsAndColumnsJoined) {
  GenericCsvOptions o;
  // The hour comes as a whole number with no minutes, so 5.5 is refused instead of being rounded.
  // 4.5 knots, by contrast, is a measurement and rounds up to 005.
  o.dateParts = {"year", "month", "day", "hour"};
  o.direction = "wind_dir";
  o.speed = "wind_speed";
  o.speedUnit = SpeedUnit::Knots;
  o.station = 1;
  GenericCsvReader parts(o);
  EXPECT_EQ(readRows(parts, ',',
                     {"year,month,day,hour,wind_dir,wind_speed", "2013,1,1,5,90,4.5",
                      "2013,1,1,5.5,90,4", "2013,2,30,0,90,4"}),
            (std::vector<std::string>{"0000113010105   09005       ",
                                      "unreadable: a date part is not a whole number",
                                      "unreadable: invalid date and hour"}));
  o.dateParts.clear();
  // Two columns make up the time; their texts are joined with one blank, which is why timeFormat
  // has a blank between %Y and %H. The month comes first, so 01/02/1988 is 2 January.
  o.time = "Date,Time";
  o.timeFormat = "%m/%d/%Y %H:%M";
  GenericCsvReader joined(o);
  EXPECT_EQ(readRows(joined, ',', {"Date,Time,wind_dir,wind_speed", "01/02/1988,13:00,90,4"}),
            (std::vector<std::string>{"0000188010213   09004       "}));
  o.time = "When";
  GenericCsvReader lacking(o);
  EXPECT_EQ(readRows(lacking, ',', {"Date,Time,wind_dir,wind_speed"}),
            (std::vector<std::string>{"no column When"}));
}

// The options of a generic CSV with its time, direction and speed columns.
GenericCsvOptions windColumns(const char* time, const char* direction, const char* speed,
                              SpeedUnit unit) {
  // The station is left at its default; records read with these options begin with 00000.
  GenericCsvOptions o;
  o.time = time;
  o.direction = direction;
  o.speed = speed;
  o.speedUnit = unit;
  return o;
}

TEST(GenericCsvTest, ARowOfAnotherFieldCountIsNeverRead) {
  const GenericCsvOptions o = windColumns("time", "dir", "speed", SpeedUnit::Knots);
  GenericCsvReader reader(o);
  // The unquoted comma in "Koeln, DE" makes five fields under a header of four. Taken by position,
  // dir would be " DE" and speed 270, a believable but false wind, so a row with the wrong count
  // is refused whole.
  EXPECT_EQ(readRows(reader, ',',
                     {"time,place,dir,speed", "2020-01-01T01:00,Koeln, DE,270,5",
                      "2020-01-01T02:00,Bonn,270", "2020-01-01T03:00,Bonn,270,5"}),
            (std::vector<std::string>{"unreadable: not as many fields as the header row",
                                      "unreadable: not as many fields as the header row",
                                      "0000020010103   27005       "}));
}

TEST(GenericCsvTest, AnEmptyNameIsNoColumnFound) {
  // Usage errors before a reader is made; the reader itself still finds no
  // column for an empty name in a header without an empty field.
  GenericCsvOptions o;
  // Four entries, the last one empty. The header check reports the missing column by its name,
  // hence "no column " with nothing after it, and the row read afterwards has no hour to take.
  o.dateParts = {"Y", "M", "D", ""};
  o.direction = "d";
  o.speed = "s";
  GenericCsvReader reader(o);
  EXPECT_EQ(
      readRows(reader, ',', {"Y,M,D,H,d,s", "2020,1,1,1,270,5"}),
      (std::vector<std::string>{"no column ", "unreadable: a date part is not a whole number"}));
}

TEST(GenericCsvTest, NumbersThatAreNotNumbersAreNotedAndMissing) {
  GenericCsvOptions o = windColumns("t", "d", "s", SpeedUnit::MetresPerSecond);
  o.temperature = "c";
  o.ceiling = "h";
  o.totalCover = "n";
  o.opaqueCover = "o";
  o.coverUnit = CoverUnit::Tenths;
  o.delimiter = ';';
  o.decimalMark = ',';
  o.missing = {"NA"};
  GenericCsvReader reader(o);
  // Rows are fed by hand here because notNumbers has to be looked at after each row, which
  // readRows gives no chance to do.
  CsvRows rows(';');
  ASSERT_TRUE(rows.feed("t;d;s;c;h;n;o", 1));
  ASSERT_EQ(reader.readHeader(rows), std::nullopt);
  Report r;
  ASSERT_TRUE(rows.feed("2020-01-01T01:00;270;5,5;-1,5;1e3;NA;", 2));
  ASSERT_EQ(reader.readRow(rows, r).kind, LineKind::Report);
  // 5.5 m/s is 10.69 knots and -1.5 C is 29.3 F; both are read with the comma as decimal mark.
  EXPECT_EQ(r.fields.windSpeed, 11);    // 5,5 m/s
  EXPECT_EQ(r.fields.temperature, 29);  // -1,5 C
  EXPECT_EQ(r.fields.ceiling.kind, Ceiling::Missing);
  ASSERT_EQ(reader.notNumbers().size(), 1u);  // NA and the empty field are plain missing values
  EXPECT_STREQ(reader.notNumbers()[0].column, "ceiling");
  EXPECT_EQ(reader.notNumbers()[0].text, "1e3");
  // With a decimal comma, 5.5 is no number. It is noted without its outer blanks, and the list
  // holds this row's texts only: 1e3 from the row before is gone.
  ASSERT_TRUE(rows.feed("2020-01-01T02:00; 5.5 ;x;y;z;w;v", 3));
  ASSERT_EQ(reader.readRow(rows, r).kind, LineKind::Report);
  std::vector<std::string> noted;
  for (const NotANumber& n : reader.notNumbers())
    noted.push_back(std::string(n.column) + "=" + n.text);
  EXPECT_EQ(noted, (std::vector<std::string>{"direction=5.5", "speed=x", "temperature=y",
                                             "ceiling=z", "total cover=w", "opaque cover=v"}));
  // r was filled by the row before; comparing with a fresh HourFields proves that none of those
  // values survive into a row without a usable one.
  EXPECT_EQ(r.fields, HourFields{});
}

TEST(GenericCsvTest, OptionsThatCannotBeUsed) {
  // Applies one change to options that are otherwise usable and returns the problem found. Inside
  // this test the name hides the with() that edits sample lines.
  const auto with = [](auto change) {
    GenericCsvOptions o = windColumns("t", "d", "s", SpeedUnit::Knots);
    change(o);
    return genericCsvProblem(o);
  };
  // The unchanged options must pass first; otherwise a refusal below could come from the base and
  // not from the change.
  EXPECT_EQ(with([](GenericCsvOptions&) {}), std::nullopt);
  EXPECT_EQ(with([](GenericCsvOptions& o) { o.delimiter = ';', o.decimalMark = ','; }),
            std::nullopt);
  const struct {
    // Lambdas without captures convert to plain function pointers, so the cases can sit in an
    // array; a new case must not capture anything.
    void (*change)(GenericCsvOptions&);
    const char* problem;
  } refused[] = {
      {[](GenericCsvOptions& o) { o.time = "d,h,"; }, "--time: a column name is empty in \"d,h,\""},
      {[](GenericCsvOptions& o) { o.time = " "; }, "--time: a column name is empty in \" \""},
      {[](GenericCsvOptions& o) {
         o.time.clear(), o.dateParts = {"Y", "M", "D", ""};
       },
       "--date-parts: a column name is empty; four are needed, YEAR,MONTH,DAY,HOUR"},
      {[](GenericCsvOptions& o) {
         o.time.clear(), o.dateParts = {"", "", "", ""};
       },
       "--date-parts: a column name is empty; four are needed, YEAR,MONTH,DAY,HOUR"},
      {[](GenericCsvOptions& o) {
         o.time.clear(), o.dateParts = {"Y", "M", "D"};
       },
       "--date-parts: four column names are needed, YEAR,MONTH,DAY,HOUR"},
      {[](GenericCsvOptions& o) { o.timeFormat = "%H"; },
       "--time-format: the year, month, day and hour are needed: %Y, %m, %d and %H"},
      {[](GenericCsvOptions& o) { o.direction.clear(); }, "a generic CSV needs --dir"},
      {[](GenericCsvOptions& o) { o.speed = " "; }, "a generic CSV needs --speed"},
      {[](GenericCsvOptions& o) { o.decimalMark = ','; },
       "the decimal mark (--decimal) and the delimiter (--delimiter) are both ,; they must differ"},
      {[](GenericCsvOptions& o) { o.decimalMark = ';'; }, "--decimal: . or , is needed"},
  };
  // An empty optional equals no text, so options wrongly accepted fail here too.
  for (const auto& c : refused) EXPECT_EQ(with(c.change), c.problem);
}

TEST(TimeFormatTest, FormatsAndTheIsoDefault) {
  struct Case {
    const char* format;
    const char* text;
    bool ok;
    // Compared only when ok is true; the zeros of the refused cases are fillers.
    int year, month, day, hour, minute, second;
  } cases[] = {
      {"", "2020-02-29T23:30", true, 2020, 2, 29, 23, 30, 0},
      {"", "2020-02-29 23:30:15", true, 2020, 2, 29, 23, 30, 15},
      {"", " 2020-02-29T23:30:15 ", true, 2020, 2, 29, 23, 30, 15},
      {"", "2019-02-29T23:30", false, 0, 0, 0, 0, 0, 0},
      {"", "2020-01-01T24:00", false, 0, 0, 0, 0, 0, 0},
      {"", "2020-01-01", false, 0, 0, 0, 0, 0, 0},
      {"", "2020-01-01T01:00Z", false, 0, 0, 0, 0, 0, 0},
      {"%Y%m%d%H", "2020010123", true, 2020, 1, 1, 23, 0, 0},
      {"%m/%d/%Y %H:%M", "1/2/1988 01:00", true, 1988, 1, 2, 1, 0, 0},
      {"%m/%d/%Y %H:%M", "01/02/1988 24:00", false, 0, 0, 0, 0, 0, 0},
      {"%d.%m.%Y %H%%", "05.06.2001 07%", true, 2001, 6, 5, 7, 0, 0},
      {"%Y-%m-%d", "2001-06-05", true, 2001, 6, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // An empty format means the ISO form, with T or a blank before the hour and the seconds
    // optional. %Y stops after four digits, so 2020010123 splits into 2020, 01, 01 and 23, while
    // %m and %d also accept a single digit. parseTime itself does not ask for an hour: %Y-%m-%d
    // gives hour 0, and it is timeFormatProblem that refuses such a format.
    const auto t = parseTime(c.format, c.text);
    ASSERT_EQ(t.has_value(), c.ok) << c.text;
    if (!t) continue;
    EXPECT_EQ((std::vector<int>{t->year, t->month, t->day, t->hour, t->minute, t->second}),
              (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute, c.second}))
        << c.text;
  }
}

TEST(TimeFormatTest, AFormatNamesTheDateAndHourOnce) {
  for (const char* usable : {"", "%Y-%m-%d %H:%M:%S %%", "%d.%m.%Y %H", "%H %Y%m%d"})
    EXPECT_EQ(timeFormatProblem(usable), std::nullopt) << usable;
  // An unknown code is reported ahead of missing parts: "%Y %j" also lacks the month, day and
  // hour, but names the code problem. A lone % at the end counts as unknown.
  const struct {
    const char* format;
    const char* problem;
  } refused[] = {
      {"%Y %j", "only %Y %m %d %H %M %S and %% are known"},
      {"%Y %", "only %Y %m %d %H %M %S and %% are known"},
      {"%H", "the year, month, day and hour are needed: %Y, %m, %d and %H"},
      {"%Y-%m-%d", "the year, month, day and hour are needed: %Y, %m, %d and %H"},
      {"%Y%m%d %M:%S", "the year, month, day and hour are needed: %Y, %m, %d and %H"},
      {"%Y%m%d%H %H", "%H is given twice"},
  };
  for (const auto& c : refused) EXPECT_EQ(timeFormatProblem(c.format), c.problem) << c.format;
}

TEST(CsvRowsTest, QuotedLineEndsAndRowsTooLong) {
  CsvRows rows(',');
  EXPECT_FALSE(rows.feed("a,\"b", 1));
  // Inside an open quote an empty line is content and adds a line end, so the field becomes b, two
  // line ends and c.
  EXPECT_FALSE(rows.feed("", 2));
  ASSERT_TRUE(rows.feed("c\",\"d\"\"e\"", 3));
  EXPECT_EQ(rows.rowStartLine(), 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.field(1), "b\n\nc");
  EXPECT_EQ(rows.field(2), "d\"e");
  EXPECT_FALSE(rows.feed("", 4));  // an empty line is no row
  ASSERT_TRUE(rows.feed("x", 5));
  EXPECT_EQ(rows.rowStartLine(), 5);

  // A quote that is not closed would swallow the rest of a file. Feeding 64 KiB at a time, the row
  // has to be cut off within 20 chunks, 1.25 MiB in total.
  EXPECT_FALSE(rows.feed("\"open", 6));
  const std::string chunk(64 * 1024, 'z');
  bool ended = false;
  for (int i = 0; i < 20 && !ended; ++i) ended = rows.feed(chunk, 7 + i);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(rows.rowTooLong());
  // The next line starts a fresh row although the quote was not closed, and the too-long mark goes
  // with the row it belonged to.
  ASSERT_TRUE(rows.feed("after", 100));
  EXPECT_FALSE(rows.rowTooLong());
  EXPECT_EQ(rows.field(0), "after");
}

}  // namespace
}  // namespace obsimport
