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
    if (n == kFields) return false;
    const bool negative = line[i] == '-';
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

LineResult readIsdLiteLine(std::string_view line, Report& report) {
  if (line.empty()) return {LineKind::Nothing, ""};
  int field[kFields];
  if (!readFields(line, field)) return {LineKind::Unreadable, "not 12 integer fields"};
  CivilTime t;
  if (!dateOf(field, t)) return {LineKind::Unreadable, "invalid date and hour"};
  const int temperature = field[4], degrees = field[7], speed = field[8], sky = field[9];

  report.typeNotUsed = false;
  report.station = -1;
  HourFields& f = report.fields;
  f = HourFields{};
  // No code for a variable direction: a direction outside 0-360 (999
  // among them) is missing, like -9999.
  std::optional<int> direction, knots;
  if (degrees != kMissing) direction = directionCode(Decimal::whole(degrees));
  if (speed != kMissing) knots = knotsFrom(Decimal{speed, 1, false}, SpeedUnit::MetresPerSecond);
  setWind(f, direction, knots);
  if (direction) f.source.degrees = degrees;
  if (knots) f.source.speed = Decimal{speed, 1, false};  // tenths of m/s
  if (temperature != kMissing)
    f.temperature = fahrenheitFrom(Decimal{temperature, 1, false}, TemperatureUnit::Celsius);
  if (sky != kMissing) f.totalCover = tenthsFromOktas(sky);
  report.setTime(t);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
