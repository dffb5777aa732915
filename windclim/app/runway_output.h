// The runway coverage written as text (an aligned table for a person), tidy
// CSV or JSON (schema windclim-runway/1): the method, the limits, the base
// and the period, and the coverage to two decimals of a percent, 95 % or
// more marked.
#pragma once

#include <string>

#include "windclim/answers/runway_coverage.h"
#include "windclim/app/options.h"
#include "windclim/tally/wind_table.h"

namespace windclim {

std::string runwayOutput(const RunwayOptions& options, const WindTable& table,
                         const RunwayCoverage& coverage, OutputFormat format);

// A runway's line as a heading of three digits: "090", "093.5".
std::string headingText(double degrees);

}  // namespace windclim
