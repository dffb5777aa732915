#include "obsimport/readers/isd/fast_isd_line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "obsimport/hours/civil_time.h"
#include "obsimport/report/decimal.h"
#include "obsimport/readers/isd/isd_values.h"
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

// Where the groups the rules use begin in the additional data section
// (after their identifiers; -1 when absent), and where the section ends:
// at the first "REM", "EQD" or "QNN". Every byte that can begin one of
// them (G, R, E, Q) is visited in order, sixteen bytes a step.
struct Groups {
  int gf = -1;
  int ga[6] = {-1, -1, -1, -1, -1, -1};
  int gd[6] = {-1, -1, -1, -1, -1, -1};
  std::size_t size = 0;  // of the section, up to its end marker

  Groups(const char* s, std::size_t n) {
    size = n;
    for (std::size_t base = 0; base < n; base += 16) {
      unsigned mask = 0;
#if WEATHEROBS_SSE2
      if (n - base >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base));
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('G')), _mm_cmpeq_epi8(v, _mm_set1_epi8('R'))),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('E')), _mm_cmpeq_epi8(v, _mm_set1_epi8('Q'))));
        mask = unsigned(_mm_movemask_epi8(any));
      } else
#endif
      {
        const std::size_t end = std::min(n, base + 16);
        for (std::size_t i = base; i < end; ++i) {
          const char c = s[i];
          if (c == 'G' || c == 'R' || c == 'E' || c == 'Q') mask |= 1u << (i - base);
        }
      }
      for (; mask != 0; mask &= mask - 1) {
        const std::size_t p = base + std::size_t(__builtin_ctz(mask));
        if (n - p < 3) return;
        const char a = s[p], b = s[p + 1], c = s[p + 2];
        if (a == 'G') {
          if (b == 'F' && c == '1') {
            if (gf < 0) gf = int(p + 3);
          } else if ((b == 'A' || b == 'D') && c >= '1' && c <= '6') {
            int& at = (b == 'A' ? ga : gd)[c - '1'];
            if (at < 0) at = int(p + 3);
          }
        } else if ((a == 'R' && b == 'E' && c == 'M') || (a == 'E' && b == 'Q' && c == 'D') ||
                   (a == 'Q' && b == 'N' && c == 'N')) {
          size = p;
          return;
        }
      }
    }
  }

  // Whether a group found at `at` holds `length` characters in the section.
  bool whole(int at, std::size_t length) const { return at >= 0 && std::size_t(at) + length <= size; }
};

// Five digits at p; -1 when any is not a digit.
[[gnu::always_inline]] inline int digits5At(const char* p) {
  const int high = digits4At(p);
  const unsigned last = recio::bytes::digitValue(p[4]);
  return high < 0 || last > 9 ? -1 : high * 10 + int(last);
}

// stationOf on the ids of the fixed part (USAF at 4, WBAN at 10).
[[gnu::always_inline]] inline int stationAt(const char* s) {
  const int wban = digits5At(s + 10);
  if (wban >= 0 && wban != 99999) return wban;
  return digits5At(s + 4);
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

template <bool kCovers>
bool readFixedPart(std::string_view line, Report& report) {
  if (line.size() < 105) return false;
  const char* const s = line.data();
  // YYYYMMDD and HHMM
  const std::uint64_t date = word8(s + 15);
  const std::uint32_t time = word4(s + 23);
  if (!allDigitBytes(time)) return false;
  if (date != lastDay.date) {  // a valid date read once
    if (!allDigitBytes(date)) return false;
    std::uint64_t pairs = date & 0x0F0F0F0F0F0F0F0Fu;
    pairs = (pairs * 10 + (pairs >> 8)) & 0x00FF00FF00FF00FFu;  // 20 20 MM DD, a pair in each 16 bits
    const int year = int(pairs & 0xFF) * 100 + int((pairs >> 16) & 0xFF), month = int((pairs >> 32) & 0xFF),
              day = int((pairs >> 48) & 0xFF);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    lastDay = LastDay{date, year, month, day, secondsOf(CivilTime{year, month, day, 0, 0, 0})};
  }
  const int year = lastDay.year, month = lastDay.month, day = lastDay.day;
  std::uint32_t clock = time & 0x0F0F0F0Fu;
  clock = (clock * 10 + (clock >> 8)) & 0x00FF00FFu;
  const int hour = int(clock & 0xFF), minute = int(clock >> 16);
  if (hour > 23 || minute > 59) return false;
  const int degrees = digitsValue(std::string_view(s + 60, 3)), speed = digits4At(s + 65), ceiling = digitsValue(std::string_view(s + 70, 5)),
            tenths = digits4At(s + 88);
  const char sign = s[87];
  if (degrees < 0 || speed < 0 || ceiling < 0 || tenths < 0 || (sign != '+' && sign != '-')) return false;

  // A routine report at once; any other type by the rule.
  report.typeNotUsed = std::memcmp(s + 41, "FM-15", 5) != 0 && isTypeNeverUsed(std::string_view(s + 41, 5));
  report.station = stationAt(s);
  HourFields& f = report.fields;
  f = HourFields{};

  // Plain integers until the end: an optional built in parts and read
  // whole stalls the store buffer.
  const char windType = s[64];
  int knots = NONE, direction = NONE;
  if (speed != 9999 && !isBadQuality(s[69])) knots = fast_isd::knotsOfTenths(speed);
  const bool noWind = windType == 'C' && speed == 9999;  // not observed, not a calm
  const bool variable = windType == 'V' || degrees == 999;
  if (!variable && !isBadQuality(s[63]) && !noWind) direction = fast_isd::directionCodeOf(degrees);
  // The source's own wind, as decodeIsdValues keeps it.
  if (direction != NONE) f.source.degrees = degrees;
  if (knots != NONE) f.source.speed = Decimal{speed, 1, false};
  f.source.calm = windType == 'C' && knots != NONE;
  f.source.variable = variable;
  if (knots == 0) direction = 0;  // a calm, whatever the source says
  if (knots != NONE) f.windSpeed = knots;
  if (direction != NONE) f.windDirection = direction;
  f.variableWind = variable && knots > 0;

  if (ceiling != 99999 && !isBadQuality(s[75])) {
    if (ceiling == 22000) f.ceiling = Ceiling{Ceiling::Unlimited, 0};
    else if (const int h = fast_isd::hundredsOfFeetOf(ceiling); h != NONE) f.ceiling = Ceiling{Ceiling::Height, h};
  }
  if (tenths != 9999 && !isBadQuality(s[92]))
    if (const int t = fast_isd::fahrenheitOfTenths(sign == '-' ? -tenths : tenths); t != NONE) f.temperature = t;

  if (kCovers && line.size() >= 108 && s[105] == 'A' && s[106] == 'D' && s[107] == 'D') {
    const char* const section = s + 108;
    const Groups g(section, line.size() - 108);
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
  // secondsOf(t), the day's start worked out once a day.
  report.time = lastDay.midnight + hour * 3600 + minute * 60;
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
