// The JSON of a table (schema "windclim-table/1"): every count exact, the
// eighths of a split as decimals of at most three places (0.125, 12.5),
// which a binary double holds exactly and reads back as the same eighths.
#pragma once

#include <string>

#include "windclim/tally/wind_table.h"

namespace windclim {

inline constexpr const char* kTableSchema = "windclim-table/1";

// The table as JSON text, two-space indented, ending in a line end.
std::string tableJson(const WindTable& table);

}  // namespace windclim
