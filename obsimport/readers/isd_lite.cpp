/*
 * Reads a line by splitting it at blanks into integers, checking the first four as a date and
 * hour, and converting the weather values among the rest into report fields. Recognition and
 * reading share the same two checks, which keeps their verdicts on a line in step. The conversion
 * takes plain integers, so it also serves values that did not come from a text line.
 */
#include "obsimport/readers/isd_lite.h"

#include <optional>

#include "obsimport/report/civil_time.h"
#include "obsimport/report/decimal.h"
#include "obsimport/report/rules.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {

constexpr int kFields = 12;
constexpr int kMissing = -9999;

// The twelve fields of a line as integers: an optional minus and one to
// nine digits each. False for any other shape.
bool readFields(std::string_view line, int (&field)[kFields]) {
  int n = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !isBlank(line[end])) ++end;
    // Tested before the store below, so a thirteenth field is refused instead of being written
    // past the array.
    if (n == kFields) return false;
    const bool negative = line[i] == '-';
    // The minus is taken off first because a negative result from digitsValue means the text is
    // not a number; -9999 is read as 9999 and negated afterwards.
    const int v = digitsValue(line.substr(i + (negative ? 1 : 0), end - i - (negative ? 1 : 0)));
    if (v < 0) return false;
    field[n++] = negative ? -v : v;
    i = end;
  }
  return n == kFields;
}

// The date and hour of the first four fields.
bool dateOf(const int (&field)[kFields], CivilTime& t) {
  t = CivilTime{field[0], field[1], field[2], field[3], 0, 0};
  return isValid(t);
}

}  // namespace

bool looksLikeIsdLiteLine(std::string_view line) {
  int field[kFields];
  CivilTime t;
  return readFields(line, field) && dateOf(field, t);
}

HourFields isdLiteFields(const IsdLiteValues& v) {
  HourFields f;
  std::optional<int> direction, knots;
  if (v.degrees != kMissing) direction = directionCode(Decimal::whole(v.degrees));
  if (v.speed != kMissing)
    knots = knotsFrom(Decimal{v.speed, 1, false}, SpeedUnit::MetresPerSecond);
  setWind(f, direction, knots);
  // Tests the converted direction, not v.degrees, so 999, which has no direction code, leaves the
  // source degrees unset too. A speed of 51 is 5.1 m/s, or 10 knots.
  if (direction) f.source.degrees = v.degrees;
  if (knots) f.source.speed = Decimal{v.speed, 1, false};  // tenths of m/s
  if (v.temperature != kMissing)
    f.temperature = fahrenheitFrom(Decimal{v.temperature, 1, false}, TemperatureUnit::Celsius);
  if (v.sky != kMissing) f.totalCover = tenthsFromOktas(v.sky);
  return f;
}

LineResult readIsdLiteLine(std::string_view line, Report& report) {
  if (line.empty()) return {LineKind::Nothing, ""};
  int field[kFields];
  if (!readFields(line, field)) return {LineKind::Unreadable, "not 12 integer fields"};
  CivilTime t;
  if (!dateOf(field, t)) return {LineKind::Unreadable, "invalid date and hour"};
  // The caller may reuse one report for many lines, so the flag and the station are set even
  // though the line holds neither.
  report.typeNotUsed = false;
  report.station = -1;
  // The order is that of IsdLiteValues: temperature, direction, speed, sky. The other weather
  // fields only have to be integers.
  report.fields = isdLiteFields({field[4], field[7], field[8], field[9]});
  report.setTime(t);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
