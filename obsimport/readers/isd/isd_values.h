// The coded values of an ISD report, as the full format and the
// global-hourly CSV both carry them, and their decoding under the rules.
// The readers cut the texts out of their lines; this file knows the codes.
#pragma once

#include <algorithm>
#include <string_view>

#include "obsimport/readers/isd/isd_integers.h"
#include "obsimport/report/report.h"
#include "obsimport/report/rules.h"
#include "obsimport/source/text.h"

namespace obsimport {

// A cover value with its quality code; both empty when the group is absent
// or cut short.
struct CoverValue {
  std::string_view code;
  std::string_view quality;
};

struct IsdValues {
  std::string_view reportType;                   // "FM-15", "SOD  ", ...
  std::string_view usaf, wban;                   // station ids
  std::string_view direction, directionQuality;  // 3 digits, 999 missing
  std::string_view windType;                     // C, V, N, 9
  std::string_view speed, speedQuality;          // 4 digits, tenths of m/s, 9999 missing
  std::string_view ceiling, ceilingQuality;      // 5 digits, metres, 22000 unlimited, 99999 missing
  std::string_view temperature, temperatureQuality;  // sign and 4 digits, tenths of degrees C
  CoverValue totalCoverage, opaqueCoverage;          // GF1
  CoverValue layers[6];                              // GA1-GA6 coverage
  CoverValue summations[6];                          // GD1-GD6 summation state
};

// A quality code of a suspect or erroneous value: 2, 3, 6 or 7.
inline bool isBadQuality(char q) {
  return q == '2' || q == '3' || q == '6' || q == '7';
}
inline bool isBadQuality(std::string_view quality) {
  return quality.size() == 1 && isBadQuality(quality[0]);
}

// The oktas code 0-9 of a two-character cover code with its quality code;
// -1 when it is not usable (suspect or erroneous, 10, 99, not digits).
inline int usableOktasCode(const char* code, char quality) {
  if (isBadQuality(quality)) return -1;
  const int v = digitsValue(std::string_view(code, 2));
  return v <= 9 ? v : -1;
}

// The values of a report's fixed part as integers, however a reader read
// them: degrees (999 variable), tenths of a metre a second (9999 missing),
// metres of ceiling (22000 unlimited, 99999 missing), tenths of a degree C
// with their sign (9999 missing either way), and the codes beside them.
struct IsdFixedValues {
  int degrees, speed, ceiling, tenths;
  char directionQuality, windType, speedQuality, ceilingQuality, temperatureQuality;
};

// The wind, ceiling and temperature of a report's fields (cleared before)
// under the rules, in the integer conversions: the one decoding of the
// fixed part for both line readers and the global-hourly CSV. Type V, or
// direction 999 with a speed, is a variable wind (a calm when the speed is
// 0 knots); type C with speed 9999 is not observed, not a calm; a speed of
// 0 knots is a calm whatever the direction says. Plain integers until the
// end: an optional built in parts and read whole stalls the store buffer.
[[gnu::always_inline]] inline void decodeIsdFixed(const IsdFixedValues& v, HourFields& f) {
  using isd_integers::NONE;
  int knots = NONE, direction = NONE;
  if (v.speed != 9999 && !isBadQuality(v.speedQuality))
    knots = isd_integers::knotsOfTenths(v.speed);
  const bool noWind = v.windType == 'C' && v.speed == 9999;
  const bool variable = v.windType == 'V' || v.degrees == 999;
  if (!variable && !isBadQuality(v.directionQuality) && !noWind)
    direction = isd_integers::directionCodeOf(v.degrees);
  // The source's own wind: tenths of m/s, whole degrees.
  if (direction != NONE) f.source.degrees = v.degrees;
  if (knots != NONE) f.source.speed = Decimal{v.speed, 1, false};
  f.source.calm = v.windType == 'C' && knots != NONE;
  f.source.variable = variable;
  if (knots == 0) direction = 0;
  if (knots != NONE) f.windSpeed = knots;
  if (direction != NONE) f.windDirection = direction;

  if (v.ceiling != 99999 && !isBadQuality(v.ceilingQuality)) {
    if (v.ceiling == 22000)
      f.ceiling = Ceiling{Ceiling::Unlimited, 0};
    else if (const int h = isd_integers::hundredsOfFeetOf(v.ceiling); h != NONE)
      f.ceiling = Ceiling{Ceiling::Height, h};
  }
  if (v.tenths != 9999 && v.tenths != -9999 && !isBadQuality(v.temperatureQuality))
    if (const int t = isd_integers::fahrenheitOfTenths(v.tenths); t != NONE) f.temperature = t;
}

// The oktas of a summation state with its quality code; -1 when not usable.
inline int usableSummationOktas(std::string_view code, char quality) {
  if (isBadQuality(quality)) return -1;
  const std::optional<int> oktas = oktasFromSummation(digitsValue(code));
  return oktas ? *oktas : -1;
}

// The covers: the total GF1's total coverage when usable, else the largest
// usable GA layer, else the largest usable GD summation state; the opaque
// GF1's opaque coverage. `groups` gives the usable oktas code of each group
// (-1 where it is absent, cut short or not usable), asked only as the rule
// needs it: total(), opaque(), layer(i) and summation(i) for i of 0-5.
template <class Groups>
[[gnu::always_inline]] inline void decodeIsdCovers(const Groups& groups, HourFields& f) {
  int largest = groups.total();
  if (largest < 0)
    for (int i = 0; i < 6; ++i) largest = std::max(largest, groups.layer(i));
  if (largest < 0)
    for (int i = 0; i < 6; ++i) largest = std::max(largest, groups.summation(i));
  if (largest >= 0) f.totalCover = tenthsFromOktas(largest);
  if (const int opaque = groups.opaque(); opaque >= 0) f.opaqueCover = tenthsFromOktas(opaque);
}

// The station of a report from the values of its ids, however a reader
// read them (-1 where an id is not five digits): the WBAN number when it is
// not 99999, else the number of the USAF id's first five digits; -1 when
// neither is made of digits. `usafHead()` gives that number, asked only
// when the WBAN number does not name the station.
template <class UsafHead>
[[gnu::always_inline]] constexpr int stationOfIds(int wban, const UsafHead& usafHead) {
  return wban >= 0 && wban != 99999 ? wban : usafHead();
}

bool isTypeNeverUsed(std::string_view reportType);

// Fills the report's type flag, station and fields. Returns nullptr, or the
// reason why the values cannot be read (other than digits in a numeric
// field).
const char* decodeIsdValues(const IsdValues& values, Report& report);

}  // namespace obsimport
