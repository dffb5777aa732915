// A fixed-column record (an observation card or a compressed record) as an
// hour of wind: where its fields stand, and the reading of one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recio/column_plan.h"
#include "windclim/tally/wind_hour.h"

namespace windclim {

struct RecordLayout {
  std::string_view name;             // "card", "compressed record"
  const recio::ColumnPlan* plan;     // integer columns 0-4: station, year, month, day, hour
  recio::Format::Column direction;   // tens of degrees
  recio::Format::Column speed;       // knots
  bool overpunchedHundreds = false;  // 100-199 knots: tens digit overpunched
  std::string_view directionColumns, speedColumns;  // for messages: "39-40"
};

// Empty when the line reads, else a message naming the field that does
// not. The two-digit year becomes four digits by `century` (19 or 20), or
// without one as the wind rose makes it: 20yy up to `currentYear`, else 19yy.
std::string readRecordHour(std::string_view line, const RecordLayout& layout,
                           std::optional<std::int32_t> century, std::int32_t currentYear,
                           WindHour& hour);

}  // namespace windclim
