// The panels of a table: one for the whole selection, or one per year,
// month, season or three-hour band. Every panel of the selection is shown,
// whether or not it has hours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windclim/tally/selection.h"

namespace windclim {

enum class PanelBy { None, Year, Month, Season, Hour };
std::string_view nameOf(PanelBy by);
std::optional<PanelBy> panelByNamed(std::string_view name);

// The slots of the fixed kinds: 1 (none), 12 months, 4 seasons (DJF, MAM,
// JJA, SON), 8 bands (00-02 to 21-23). Years have a slot per year.
std::int32_t fixedSlotCount(PanelBy by);
// The slot of an hour (for years: its climate year).
std::int32_t slotOf(PanelBy by, const HourTime& time, std::int32_t climateYear);
// The key of a slot: "all", "1988", "JAN", "DJF", "00-02".
std::string keyOf(PanelBy by, std::int32_t slot);

// The slots shown, in order: for months and seasons those of the month
// window from its first month, for bands all eight, for years every year
// from first to last.
std::vector<std::int32_t> shownSlots(PanelBy by, const Selection& selection, std::int32_t firstYear,
                                     std::int32_t lastYear);

}  // namespace windclim
