// The frequencies of a sector-wise wind climate file from a table: each
// sector's share of the directional hours, and within each sector the
// share of each speed bin. Bins are `width` m/s wide and centred on whole
// multiples of it, the first from 0: upper edges 0.5, 1.5, 2.5 ... for
// 1 m/s; a speed on an edge is in the bin above it; the bins go up to the
// bin of the largest speed. Calm hours go into the first bin and variable
// hours into the bin of their speed, both spread over the sectors in
// proportion to the sectors' directional hours, so that the sector
// frequencies stay those of the directional hours.
//
// The bins come from the table's sample of exact winds when it has one;
// else from its classes, which must then be the bins: limits at the upper
// edges (0.5,1.5,...), the last class open above the last limit taken as
// one more bin only when the largest speed counted is below its edge.
//
// Percent are rounded to hundredths and per mille to tenths, each cell
// half up, the residue to the largest cell (rounded_shares.h): the sector
// frequencies add up to 100.00 and each sector's column to 1000.0; a sector
// without hours has a column of zeros.
#pragma once

#include <string>
#include <variant>

#include "windclim/output/tab_file_text.h"
#include "windclim/tally/wind_table.h"

namespace windclim {

// At most this many bins.
inline constexpr std::size_t kMaxTabBins = 100;

struct TabOutcome {
  TabFrequencies frequencies;
  bool fromSample = false;  // false: from the table's classes
};

// The frequencies, or a message saying why the table has none (more than
// one panel, no directional hours, classes that are not the bins, too many
// bins). `width` is a speed in m/s above 0.
std::variant<TabOutcome, std::string> tabFrequencies(const WindTable& table, const Speed& width);

// The upper edge of bin b (0 first) of `width` m/s: (b + 1/2) x width.
Speed binUpperEdge(const Speed& width, std::size_t bin);

}  // namespace windclim
