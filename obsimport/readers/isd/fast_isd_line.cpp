#include "obsimport/readers/isd/fast_isd_line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "obsimport/report/civil_time.h"
#include "obsimport/report/decimal.h"
#include "obsimport/readers/isd/additional_section.h"
#include "obsimport/readers/isd/isd_values.h"
#include "obsimport/readers/isd/isd_layout.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/report/rules.h"
#include "obsimport/source/text.h"
#include "recio/bytes.h"
#include "recio/simd.h"

namespace obsimport {

namespace fast_isd {

// knots = tenths / 10 / 0.51444, half up: (2n + d) / 2d with n = tenths *
// 100000 and d = 514440
int knotsOfTenths(int tenths) {
  const int knots = int((std::int64_t(tenths) * 200000 + 514440) / 1028880);
  return knots > 999 ? NONE : knots;
}

int directionCodeOf(int degrees) {
  if (degrees < 0 || degrees > 360) return NONE;
  const int code = int(unsigned(degrees + 5) / 10u);
  return code == 0 ? 36 : code;
}

// metres * 100 / 3048, half up
int hundredsOfFeetOf(int metres) {
  const int hundreds = int((std::int64_t(metres) * 200 + 3048) / 6096);
  return hundreds > 999 ? NONE : hundreds;
}

// (9 t + 1600) / 50, half away from zero
int fahrenheitOfTenths(int tenths) {
  const int n = 9 * tenths + 1600;
  const int f = n < 0 ? -int(unsigned(-2 * n + 50) / 100u) : int(unsigned(2 * n + 50) / 100u);
  return f < -99 || f > 999 ? NONE : f;
}

}  // namespace fast_isd

namespace {

using fast_isd::NONE;
using namespace isd_layout;

// Eight or four characters as one little-endian word, each byte checked
// and turned into its digit at once.
[[gnu::always_inline]] inline std::uint64_t word8(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

[[gnu::always_inline]] inline std::uint32_t word4(const char* p) {
  std::uint32_t x;
  std::memcpy(&x, p, 4);
  return x;
}

using recio::bytes::allDigitBytes;

// Four digits (checked) as their value.
[[gnu::always_inline]] inline int value4(std::uint32_t x) {
  x &= 0x0F0F0F0Fu;
  x = (x * 10 + (x >> 8)) & 0x00FF00FFu;  // two pairs
  return int((x * 100 + (x >> 16)) & 0xFFFFu);
}

// Four digits at p; -1 when any is not a digit.
[[gnu::always_inline]] inline int digits4At(const char* p) {
  const std::uint32_t x = word4(p);
  return allDigitBytes(x) ? value4(x) : -1;
}


}  // namespace

namespace {

template <bool kCovers>
bool readFixedPart(std::string_view line, Report& report) {
  if (line.size() < kFixedPart) return false;
  const char* const s = line.data();
  // YYYYMMDD and HHMM
  const std::uint64_t date = word8(s + kDate.offset());
  const std::uint32_t time = word4(s + kTime.offset());
  if (!allDigitBytes(date) || !allDigitBytes(time)) return false;
  std::uint64_t pairs = date & 0x0F0F0F0F0F0F0F0Fu;
  pairs = (pairs * 10 + (pairs >> 8)) & 0x00FF00FF00FF00FFu;  // 20 20 MM DD, a pair in each 16 bits
  const int year = int(pairs & 0xFF) * 100 + int((pairs >> 16) & 0xFF), month = int((pairs >> 32) & 0xFF),
            day = int((pairs >> 48) & 0xFF);
  std::uint32_t clock = time & 0x0F0F0F0Fu;
  clock = (clock * 10 + (clock >> 8)) & 0x00FF00FFu;
  const int hour = int(clock & 0xFF), minute = int(clock >> 16);
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || day > daysInMonth(year, month)) return false;
  const int degrees = digitsValue(kDirection.of(line)), speed = digits4At(s + kSpeed.offset()),
            ceiling = digitsValue(kCeiling.of(line)), tenths = digits4At(s + kTemperatureDigits.offset());
  const char sign = s[kTemperatureSign.offset()];
  if (degrees < 0 || speed < 0 || ceiling < 0 || tenths < 0 || (sign != '+' && sign != '-')) return false;

  // A routine report at once; any other type by the rule.
  report.typeNotUsed = std::memcmp(s + kReportType.offset(), "FM-15", 5) != 0 && isTypeNeverUsed(kReportType.of(line));
  report.station = stationOf(kUsaf.of(line), kWban.of(line));
  HourFields& f = report.fields;
  f = HourFields{};

  // Plain integers until the end: an optional built in parts and read
  // whole stalls the store buffer.
  const char windType = s[kWindType.offset()];
  int knots = NONE, direction = NONE;
  if (speed != 9999 && !isBadQuality(s[kSpeedQuality.offset()])) knots = fast_isd::knotsOfTenths(speed);
  const bool noWind = windType == 'C' && speed == 9999;  // not observed, not a calm
  const bool variable = windType == 'V' || degrees == 999;
  if (!variable && !isBadQuality(s[kDirectionQuality.offset()]) && !noWind) direction = fast_isd::directionCodeOf(degrees);
  // The source's own wind, as decodeIsdValues keeps it.
  if (direction != NONE) f.source.degrees = degrees;
  if (knots != NONE) f.source.speed = Decimal{speed, 1, false};
  f.source.calm = windType == 'C' && knots != NONE;
  f.source.variable = variable;
  if (knots == 0) direction = 0;  // a calm, whatever the source says
  if (knots != NONE) f.windSpeed = knots;
  if (direction != NONE) f.windDirection = direction;
  f.variableWind = variable && knots > 0;

  if (ceiling != 99999 && !isBadQuality(s[kCeilingQuality.offset()])) {
    if (ceiling == 22000) f.ceiling = Ceiling{Ceiling::Unlimited, 0};
    else if (const int h = fast_isd::hundredsOfFeetOf(ceiling); h != NONE) f.ceiling = Ceiling{Ceiling::Height, h};
  }
  if (tenths != 9999 && !isBadQuality(s[kTemperatureQuality.offset()]))
    if (const int t = fast_isd::fahrenheitOfTenths(sign == '-' ? -tenths : tenths); t != NONE) f.temperature = t;

  if (kCovers && line.size() >= kAdditionalMarker.last && kAdditionalMarker.of(line) == "ADD") {
    const char* const section = s + kAdditionalMarker.last;
    const IsdSectionGroups g(section, line.size() - kAdditionalMarker.last);
    // The rule of the total cover, on the fixed-width groups: GF1's total
    // coverage when usable, else the largest usable GA layer, else the
    // largest usable GD summation state.
    int largest = -1;
    if (g.whole(g.gf, 5)) {
      const char* gf = section + g.gf;
      largest = usableOktasCode(gf, gf[4]);
      if (const int opaque = usableOktasCode(gf + 2, gf[4]); opaque >= 0) f.opaqueCover = tenthsFromOktas(opaque);
    }
    if (largest < 0) {
      for (int at : g.ga)
        if (g.whole(at, 3)) largest = std::max(largest, usableOktasCode(section + at, section[at + 2]));
    }
    if (largest < 0) {
      for (int at : g.gd) {
        if (!g.whole(at, 4) || isBadQuality(section[at + 3])) continue;
        if (const std::optional<int> oktas = oktasFromSummation(digitsValue(std::string_view(section + at, 1))))
          largest = std::max(largest, *oktas);
      }
    }
    if (largest >= 0) f.totalCover = tenthsFromOktas(largest);
  }
  // Part by part: a whole calendar time built on the stack and read back
  // at once would stall on its narrower stores.
  CivilTime& t = report.civil;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = 0;
  report.time = secondsOf(t);
  return true;
}

}  // namespace

bool readIsdLineFast(std::string_view line, Report& report) { return readFixedPart<true>(line, report); }

bool readIsdLineFastWind(std::string_view line, Report& report) { return readFixedPart<false>(line, report); }

LineResult readIsdLineFastFirst(std::string_view line, Report& report) {
  return readIsdLineFast(line, report) ? LineResult{LineKind::Report, ""} : readIsdLine(line, report);
}

LineResult readIsdLineFastWindFirst(std::string_view line, Report& report) {
  return readIsdLineFastWind(line, report) ? LineResult{LineKind::Report, ""} : readIsdLine(line, report);
}

}  // namespace obsimport
