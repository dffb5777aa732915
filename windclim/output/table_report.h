// The table as text a person reads: a heading with what was counted and
// how, then per panel an aligned table of sectors by speed class with the
// totals, and the calm, variable, missing and inconsistent hours.
#pragma once

#include <string>

#include "windclim/tally/wind_table.h"

namespace windclim {

std::string tableReport(const WindTable& table);

// The heading alone: stations, hours, sources, the selection, directions,
// speed classes and the largest speed counted, a line each.
std::string tableHeading(const WindTable& table);

}  // namespace windclim
