// windclim's own JSON table read back, exactly: every field checked, the
// counts as whole eighths, the totals held to the counts.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "windclim/tally/wind_table.h"

namespace windclim {

// The table, or a message saying what is wrong and where ("line 3, column
// 5" for JSON that does not parse, "panels[0].counts[2][1]" for a field).
std::variant<WindTable, std::string> readTableJson(std::string_view text);

}  // namespace windclim
