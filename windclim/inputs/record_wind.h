// The wind of a card or a compressed record: a direction code in tens of
// degrees and a speed in whole knots, each written or blank. The records
// have no code for a variable direction, so they give no variable hour.
#pragma once

#include <cstdint>
#include <optional>

#include "windclim/tally/wind_hour.h"

namespace windclim {

// Sets kind, direction and speed of `hour` from the two fields (none: blank).
// Blank direction or speed: missing, never calm or inconsistent. Both
// written: the pairs that stop the wind summary (one 0, the other not) are
// inconsistent; 0 and 0 is a calm; a code 1 to 36 with a speed above 0 is
// directional; any other code, or a negative speed, is missing.
void setRecordWind(WindHour& hour, std::optional<std::int32_t> directionCode,
                   std::optional<std::int32_t> knots);

}  // namespace windclim
