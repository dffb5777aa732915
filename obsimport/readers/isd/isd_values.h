// The coded values of an ISD report, as the full format and the
// global-hourly CSV both carry them, and their decoding under the rules.
// The readers cut the texts out of their lines; this file knows the codes.
#pragma once

#include <string_view>

#include "obsimport/report/report.h"
#include "obsimport/source/text.h"

namespace obsimport {

// A cover value with its quality code; both empty when the group is absent
// or cut short.
struct CoverValue {
  std::string_view code;
  std::string_view quality;
};

struct IsdValues {
  std::string_view reportType;                       // "FM-15", "SOD  ", ...
  std::string_view usaf, wban;                       // station ids
  std::string_view direction, directionQuality;      // 3 digits, 999 missing
  std::string_view windType;                         // C, V, N, 9
  std::string_view speed, speedQuality;              // 4 digits, tenths of m/s, 9999 missing
  std::string_view ceiling, ceilingQuality;          // 5 digits, metres, 22000 unlimited, 99999 missing
  std::string_view temperature, temperatureQuality;  // sign and 4 digits, tenths of degrees C
  CoverValue totalCoverage, opaqueCoverage;          // GF1
  CoverValue layers[6];                              // GA1-GA6 coverage
  CoverValue summations[6];                          // GD1-GD6 summation state
};

// A quality code of a suspect or erroneous value: 2, 3, 6 or 7.
inline bool isBadQuality(char q) { return q == '2' || q == '3' || q == '6' || q == '7'; }
inline bool isBadQuality(std::string_view quality) { return quality.size() == 1 && isBadQuality(quality[0]); }

// The oktas code 0-9 of a two-character cover code with its quality code;
// -1 when it is not usable (suspect or erroneous, 10, 99, not digits).
inline int usableOktasCode(const char* code, char quality) {
  if (isBadQuality(quality)) return -1;
  const int v = digitsValue(std::string_view(code, 2));
  return v <= 9 ? v : -1;
}

// The station of a report: the WBAN id when it is not 99999, else the first
// five digits of the USAF id; -1 when neither is made of digits.
int stationOf(std::string_view usaf, std::string_view wban);

bool isTypeNeverUsed(std::string_view reportType);

// Fills the report's type flag, station and fields. Returns nullptr, or the
// reason why the values cannot be read (other than digits in a numeric
// field).
const char* decodeIsdValues(const IsdValues& values, Report& report);

}  // namespace obsimport
