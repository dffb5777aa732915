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

// Reads one line (without its line end), as a report at the top of its
// hour with no station (-1). An empty line gives Nothing.
LineResult readIsdLiteLine(std::string_view line, Report& report);

}  // namespace obsimport
