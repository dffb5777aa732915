// The common full-format line read in one pass over its bytes: the twin of
// readIsdLine for the lines it can vouch for. It gives the same report as
// readIsdLine, or declines (false) and leaves the line to it: a line
// shorter than the fixed part, an invalid date and time, a wind, ceiling or
// temperature field that is not digits. The two readers differ only in how
// they read the bytes: the columns (isd_layout.h), the additional section's
// scanner (additional_section.h) and the decoding of the values
// (decodeIsdFixed and decodeIsdCovers in isd_values.h, on the integer
// conversions of isd_integers.h) are the same; a test holds whole lines to
// readIsdLine.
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

}  // namespace obsimport
