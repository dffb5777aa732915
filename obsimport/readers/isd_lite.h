// One line of ISD-Lite: twelve integers separated by blanks (year, month,
// day, hour, air temperature and dew point in tenths of degrees C,
// sea-level pressure in tenths of hPa, wind direction in degrees, wind
// speed in tenths of m/s, the total sky coverage code, one-hour and six-hour
// precipitation), -9999 for a missing value. A line holds no station.
#pragma once

#include <string_view>

#include "obsimport/report/report.h"

namespace obsimport {

// Whether a line has the shape of an ISD-Lite line: twelve integer fields,
// the first four a valid date and hour (recognition of an input). A line
// has it exactly when readIsdLiteLine reads it as a report.
bool looksLikeIsdLiteLine(std::string_view line);

// The values of a line that a report holds, however they were read: tenths
// of a degree C, degrees, tenths of a metre a second, the sky coverage code.
struct IsdLiteValues {
  int temperature, degrees, speed, sky;
};

// The fields of those values under the rules, -9999 missing. There is no
// code for a variable direction: a direction outside 0-360 (999 among them)
// is missing, like -9999.
HourFields isdLiteFields(const IsdLiteValues& values);

// Reads one line (without its line end), as a report at the top of its
// hour with no station (-1), its fields by isdLiteFields. An empty line
// gives Nothing.
LineResult readIsdLiteLine(std::string_view line, Report& report);

}  // namespace obsimport
