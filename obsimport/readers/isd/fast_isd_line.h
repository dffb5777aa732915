// The common full-format line read in one pass over its bytes: the twin of
// readIsdLine for the lines it can vouch for. It gives the same report as
// readIsdLine, or declines (false) and leaves the line to it: a line
// shorter than the fixed part, an invalid date and time, a wind, ceiling or
// temperature field that is not digits. The conversions are the rules'
// own, restated in integer arithmetic on the values a fixed-width field can
// hold; a test holds each to its rule for every one of those values, and
// another holds whole lines to readIsdLine.
#pragma once

#include <string_view>

#include "obsimport/report/report.h"

namespace obsimport {

bool readIsdLineFast(std::string_view line, Report& report);

// A line through readIsdLineFast, and through readIsdLine when it declines.
LineResult readIsdLineFastFirst(std::string_view line, Report& report);

// The same for a reader that uses only the time, the station, the type and
// the wind: the additional data section is not read, so the covers of a
// line the fast reader takes are missing; everything else is as above.
bool readIsdLineFastWind(std::string_view line, Report& report);
LineResult readIsdLineFastWindFirst(std::string_view line, Report& report);

namespace fast_isd {

inline constexpr int NONE = -1000;  // a value the rule leaves missing

int knotsOfTenths(int tenthsOfMetresPerSecond);  // 0-9999
int directionCodeOf(int degrees);                // 0-999
int hundredsOfFeetOf(int metres);                // 0-99999
int fahrenheitOfTenths(int tenthsOfCelsius);     // -9999 to 9999

}  // namespace fast_isd
}  // namespace obsimport
