// The tidy CSV of a table: one row per panel, sector and class, then per
// panel the rows calm, variable, missing and inconsistent.
#pragma once

#include <string>

#include "windclim/tally/wind_table.h"

namespace windclim {

inline constexpr const char* kCsvHeader =
    "panel,sector,from_deg,to_deg,speed_from,speed_to,count,percent";

std::string tableCsv(const WindTable& table);

}  // namespace windclim
