// One line of the ISD full format: the fixed part and the groups of the
// additional data section that the rules use.
#pragma once

#include <string_view>

#include "obsimport/report/report.h"

namespace obsimport {

// Whether a line has the shape of a full-format line (recognition of an input).
bool looksLikeIsdLine(std::string_view line);

// Reads one line (without its line end). An empty line gives Nothing.
LineResult readIsdLine(std::string_view line, Report& report);

}  // namespace obsimport
