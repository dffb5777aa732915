#include "obsimport/readers/isd/fast_isd_line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "obsimport/readers/isd/additional_section.h"
#include "obsimport/readers/isd/isd_layout.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/readers/isd/isd_values.h"
#include "obsimport/report/civil_time.h"
#include "obsimport/report/decimal.h"
#include "obsimport/report/rules.h"
#include "obsimport/source/text.h"
#include "recio/bytes.h"
#include "recio/simd.h"

namespace obsimport {

namespace {

using isd_integers::NONE;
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

// Five digits at p; -1 when any is not a digit.
[[gnu::always_inline]] inline int digits5At(const char* p) {
  const int high = digits4At(p);
  const unsigned last = recio::bytes::digitValue(p[4]);
  return high < 0 || last > 9 ? -1 : high * 10 + int(last);
}

// The valid date read last on this thread (lines come in order, so most
// share it): its eight digits as one word, never 0 for a date of digits,
// the date, and its midnight in seconds.
struct LastDay {
  std::uint64_t date = 0;
  int year = 0, month = 0, day = 0;
  std::int64_t midnight = 0;
};
thread_local LastDay lastDay;

}  // namespace

namespace {

// The cover groups of a line's additional data section, as the cover rule
// asks for them: a group's fixed-width codes read where the scanner found it.
struct SectionCovers {
  const char* section;
  const IsdSectionGroups& g;
  int total() const {
    return g.whole(g.gf, 5) ? usableOktasCode(section + g.gf, section[g.gf + 4]) : -1;
  }
  int opaque() const {
    return g.whole(g.gf, 5) ? usableOktasCode(section + g.gf + 2, section[g.gf + 4]) : -1;
  }
  int layer(int i) const {
    const int at = g.ga[i];
    return g.whole(at, 3) ? usableOktasCode(section + at, section[at + 2]) : -1;
  }
  int summation(int i) const {
    const int at = g.gd[i];
    return g.whole(at, 4) ? usableSummationOktas(std::string_view(section + at, 1), section[at + 3])
                          : -1;
  }
};

template <bool kCovers>
bool readFixedPart(std::string_view line, Report& report) {
  if (line.size() < kFixedPart) return false;
  const char* const s = line.data();
  // YYYYMMDD and HHMM
  const std::uint64_t date = word8(s + kDate.offset());
  const std::uint32_t time = word4(s + kTime.offset());
  if (!allDigitBytes(time)) return false;
  if (date != lastDay.date) {  // a valid date read once
    if (!allDigitBytes(date)) return false;
    std::uint64_t pairs = date & 0x0F0F0F0F0F0F0F0Fu;
    pairs =
        (pairs * 10 + (pairs >> 8)) & 0x00FF00FF00FF00FFu;  // 20 20 MM DD, a pair in each 16 bits
    const int year = int(pairs & 0xFF) * 100 + int((pairs >> 16) & 0xFF),
              month = int((pairs >> 32) & 0xFF), day = int((pairs >> 48) & 0xFF);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    lastDay = LastDay{date, year, month, day, secondsOf(CivilTime{year, month, day, 0, 0, 0})};
  }
  const int year = lastDay.year, month = lastDay.month, day = lastDay.day;
  std::uint32_t clock = time & 0x0F0F0F0Fu;
  clock = (clock * 10 + (clock >> 8)) & 0x00FF00FFu;
  const int hour = int(clock & 0xFF), minute = int(clock >> 16);
  if (hour > 23 || minute > 59) return false;
  const int degrees = digitsValue(kDirection.of(line)), speed = digits4At(s + kSpeed.offset()),
            ceiling = digitsValue(kCeiling.of(line)),
            tenths = digits4At(s + kTemperatureDigits.offset());
  const char sign = s[kTemperatureSign.offset()];
  if (degrees < 0 || speed < 0 || ceiling < 0 || tenths < 0 || (sign != '+' && sign != '-'))
    return false;

  // A routine report at once; any other type by the rule.
  report.typeNotUsed = std::memcmp(s + kReportType.offset(), "FM-15", 5) != 0 &&
                       isTypeNeverUsed(kReportType.of(line));
  report.station =
      stationOfIds(digits5At(s + kWban.offset()), [s] { return digits5At(s + kUsaf.offset()); });
  HourFields& f = report.fields;
  f = HourFields{};

  decodeIsdFixed({degrees, speed, ceiling, sign == '-' ? -tenths : tenths,
                  s[kDirectionQuality.offset()], s[kWindType.offset()], s[kSpeedQuality.offset()],
                  s[kCeilingQuality.offset()], s[kTemperatureQuality.offset()]},
                 f);

  if (kCovers && line.size() >= kAdditionalMarker.last && kAdditionalMarker.of(line) == "ADD") {
    const char* const section = s + kAdditionalMarker.last;
    const IsdSectionGroups g(section, line.size() - kAdditionalMarker.last);
    decodeIsdCovers(SectionCovers{section, g}, f);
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
  // secondsOf(t), the day's start worked out once a day.
  report.time = lastDay.midnight + hour * 3600 + minute * 60;
  return true;
}

}  // namespace

bool readIsdLineFast(std::string_view line, Report& report) {
  return readFixedPart<true>(line, report);
}

bool readIsdLineFastWind(std::string_view line, Report& report) {
  return readFixedPart<false>(line, report);
}

LineResult readIsdLineFastFirst(std::string_view line, Report& report) {
  return readIsdLineFast(line, report) ? LineResult{LineKind::Report, ""}
                                       : readIsdLine(line, report);
}

LineResult readIsdLineFastWindFirst(std::string_view line, Report& report) {
  return readIsdLineFastWind(line, report) ? LineResult{LineKind::Report, ""}
                                           : readIsdLine(line, report);
}

}  // namespace obsimport
