/*
 * Decodes one line of ISD full format by cutting it into pieces of text and leaving their meaning
 * to decodeIsdValues. The main fields stand in fixed columns, while the cloud groups are searched
 * for by identifier in the section after them. The pieces are views into the line, which must stay
 * in place until decoding is done. The time is stored last, so a report may be used only when the
 * result is LineKind::Report.
 */
#include "obsimport/isd_line.h"

#include <cstdio>

#include "obsimport/civil_time.h"
#include "obsimport/isd_values.h"
#include "obsimport/text.h"

namespace obsimport {

namespace {

constexpr std::size_t kFixedPart = 105;

// Columns first to last, 1-based.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  // Columns 61 to 63 become substr(60, 3). The callers check the length of the line first, since
  // substr throws when it starts past the end.
  return line.substr(first - 1, last - first + 1);
}

// The additional data section: from "ADD" in columns 106-108 to the first
// "REM", "EQD" or "QNN"; empty when there is none.
std::string_view additionalSection(std::string_view line) {
  if (line.size() < kFixedPart + 3 || line.substr(kFixedPart, 3) != "ADD") return {};
  std::string_view section = line.substr(kFixedPart + 3);
  std::size_t end = section.size();
  // A marker that is absent gives npos, the largest value, so the minimum ignores it.
  for (std::string_view marker : {"REM", "EQD", "QNN"}) end = std::min(end, section.find(marker));
  return section.substr(0, end);
}

// The text after the first occurrence of the identifier, when at least
// `length` characters follow it; empty otherwise.
std::string_view group(std::string_view section, std::string_view id, std::size_t length) {
  const std::size_t at = section.find(id);
  if (at == std::string_view::npos || section.size() - at - id.size() < length) return {};
  return section.substr(at + id.size(), length);
}

bool readDateTime(std::string_view text, CivilTime& t) {
  if (text.size() != 12 || !allDigits(text)) return false;
  t.year = digitsValue(text.substr(0, 4));
  t.month = digitsValue(text.substr(4, 2));
  t.day = digitsValue(text.substr(6, 2));
  t.hour = digitsValue(text.substr(8, 2));
  t.minute = digitsValue(text.substr(10, 2));
  t.second = 0;
  return isValid(t);
}

}  // namespace

bool looksLikeIsdLine(std::string_view line) {
  // The length is tested first because index 34, column 35, is read below.
  return line.size() >= 35 && allDigits(line.substr(0, 4)) && allDigits(columns(line, 16, 27)) &&
         (line[28] == '+' || line[28] == '-') && (line[34] == '+' || line[34] == '-');
}

LineResult readIsdLine(std::string_view line, Report& report) {
  if (line.empty()) return {LineKind::Nothing, ""};
  if (line.size() < kFixedPart) return {LineKind::Unreadable, "shorter than 105 columns"};
  CivilTime t;
  if (!readDateTime(columns(line, 16, 27), t)) return {LineKind::Unreadable, "invalid date and time"};

  IsdValues v;
  v.usaf = columns(line, 5, 10);
  v.wban = columns(line, 11, 15);
  v.reportType = columns(line, 42, 46);
  v.direction = columns(line, 61, 63);
  v.directionQuality = columns(line, 64, 64);
  v.windType = columns(line, 65, 65);
  v.speed = columns(line, 66, 69);
  v.speedQuality = columns(line, 70, 70);
  v.ceiling = columns(line, 71, 75);
  v.ceilingQuality = columns(line, 76, 76);
  v.temperature = columns(line, 88, 92);
  v.temperatureQuality = columns(line, 93, 93);

  const std::string_view section = additionalSection(line);
  if (const std::string_view gf = group(section, "GF1", 5); !gf.empty()) {
    // The five characters hold two amounts and one quality code that serves both: 08025 gives
    // total 08, opaque 02 and quality 5 for each.
    v.totalCoverage = {gf.substr(0, 2), gf.substr(4, 1)};
    v.opaqueCoverage = {gf.substr(2, 2), gf.substr(4, 1)};
  }
  // One buffer serves for GA1 to GA6 and GD1 to GD6: the digit changes with each round, the letter
  // twice within it.
  char id[4] = "GA1";
  for (int i = 0; i < 6; ++i) {
    id[2] = char('1' + i);
    id[1] = 'A';
    if (const std::string_view ga = group(section, id, 3); !ga.empty()) v.layers[i] = {ga.substr(0, 2), ga.substr(2, 1)};
    id[1] = 'D';
    if (const std::string_view gd = group(section, id, 4); !gd.empty()) v.summations[i] = {gd.substr(0, 1), gd.substr(3, 1)};
  }

  // A null reason means that the values were decoded.
  if (const char* reason = decodeIsdValues(v, report)) return {LineKind::Unreadable, reason};
  report.time = secondsOf(t);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
