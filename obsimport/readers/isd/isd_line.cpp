/*
 * Turns a full-format line into a report in two steps: the coded texts are cut out by column, then
 * handed over as one set to decodeIsdValues, which applies the rules. The date and time are
 * checked before anything is cut but stored in the report last. The cut texts are views into the
 * caller's line, not copies. A separate shape test looks at a few columns only and decodes
 * nothing.
 */
#include "obsimport/readers/isd/isd_line.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "obsimport/readers/isd/additional_section.h"
#include "obsimport/readers/isd/isd_layout.h"
#include "obsimport/readers/isd/isd_values.h"
#include "obsimport/report/civil_time.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {

using namespace isd_layout;

// The `length` characters of a group found at `at` in the additional data
// section; empty when absent or cut short.
std::string_view groupText(const char* section, const IsdSectionGroups& groups, int at,
                           std::size_t length) {
  return groups.whole(at, length) ? std::string_view(section + at, length) : std::string_view();
}

// `n` characters from `at` of a group known to hold them.
std::string_view part(std::string_view group, std::size_t at, std::size_t n) {
  return std::string_view(group.data() + at, n);
}

// Takes year, month, day, hour and minute without separators: 202403150951 is 15 March 2024,
// 09:51. An impossible date made of digits has already filled t when isValid turns it down, so t
// counts only when the result is true.
bool readDateTime(std::string_view text, CivilTime& t) {
  if (text.size() != 12) return false;
  int d[12];
  for (std::size_t i = 0; i < 12; ++i) {
    if (!isDigit(text[i])) return false;
    d[i] = int(recio::bytes::digitValue(text[i]));
  }
  t.year = ((d[0] * 10 + d[1]) * 10 + d[2]) * 10 + d[3];
  t.month = d[4] * 10 + d[5];
  t.day = d[6] * 10 + d[7];
  t.hour = d[8] * 10 + d[9];
  t.minute = d[10] * 10 + d[11];
  t.second = 0;
  return isValid(t);
}

}  // namespace

bool looksLikeIsdLine(std::string_view line) {
  const auto sign = [&](Columns c) { return line[c.offset()] == '+' || line[c.offset()] == '-'; };
  // The length test has to come first: neither of() nor sign checks bounds, and column 35 is the
  // furthest one read here.
  return line.size() >= kLongitudeSign.last && allDigits(kVariableLength.of(line)) &&
         allDigits(kDateTime.of(line)) && sign(kLatitudeSign) && sign(kLongitudeSign);
}

LineResult readIsdLine(std::string_view line, Report& report) {
  if (line.empty()) return {LineKind::Nothing, ""};
  // The fixed fields cut below end at column 93 at the latest, and of() does no bounds check, so
  // this test keeps those reads inside the line.
  if (line.size() < kFixedPart) return {LineKind::Unreadable, "shorter than 105 columns"};
  CivilTime t;
  if (!readDateTime(kDateTime.of(line), t)) return {LineKind::Unreadable, "invalid date and time"};

  IsdValues v;
  v.usaf = kUsaf.of(line);
  v.wban = kWban.of(line);
  v.reportType = kReportType.of(line);
  v.direction = kDirection.of(line);
  v.directionQuality = kDirectionQuality.of(line);
  v.windType = kWindType.of(line);
  v.speed = kSpeed.of(line);
  v.speedQuality = kSpeedQuality.of(line);
  v.ceiling = kCeiling.of(line);
  v.ceilingQuality = kCeilingQuality.of(line);
  v.temperature = kTemperature.of(line);
  v.temperatureQuality = kTemperatureQuality.of(line);

  // The section runs from "ADD" in columns 106-108 to its end marker.
  if (line.size() >= kAdditionalMarker.last && kAdditionalMarker.of(line) == "ADD") {
    const char* const section = line.data() + kAdditionalMarker.last;
    const IsdSectionGroups groups(section, line.size() - kAdditionalMarker.last);
    if (const std::string_view gf = groupText(section, groups, groups.gf, 5); !gf.empty()) {
      // The fifth character is the quality code of both covers: 08991 gives total 08 and opaque
      // 99, each with quality 1.
      v.totalCoverage = {part(gf, 0, 2), part(gf, 4, 1)};
      v.opaqueCoverage = {part(gf, 2, 2), part(gf, 4, 1)};
    }
    // A slot whose group is absent or cut short keeps its empty texts, which decode as not usable
    // rather than making the line unreadable.
    for (int i = 0; i < 6; ++i) {
      if (const std::string_view ga = groupText(section, groups, groups.ga[i], 3); !ga.empty())
        v.layers[i] = {part(ga, 0, 2), part(ga, 2, 1)};
      if (const std::string_view gd = groupText(section, groups, groups.gd[i], 4); !gd.empty())
        v.summations[i] = {part(gd, 0, 1), part(gd, 3, 1)};
    }
  }

  // decodeIsdValues finds its reasons before it writes to the report, so an unreadable line leaves
  // the report as it was.
  if (const char* reason = decodeIsdValues(v, report)) return {LineKind::Unreadable, reason};
  report.setTime(t);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
