// The table of the rose as data: CSV with a header row, or JSON.
//
// CSV: one row per sector (per direction code with 36 sectors), then the
// calm row, the totals row and the observations row, for the whole window
// and then for each panel; one count column and one frequency column per
// speed class, headed by the class labels, and the row totals. JSON: the
// same tables with the request, the window, the observation and calm counts
// and what was left out. Counts and frequencies are those of wfdist's count
// and frequency pages, cell for cell.
#pragma once

#include <string>

#include "wfdist/request.h"
#include "windrose/legend.h"
#include "windrose/scan.h"

namespace windrose {

std::string csvTable(const wfdist::WindRequest& request, const RoseTally& tally,
                     const RoseSetting& setting);

std::string jsonTable(const wfdist::WindRequest& request, const RoseTally& tally,
                      const RoseSetting& setting);

// A text as a JSON string: quotes and backslashes escaped, every character
// that is not printable ASCII shown as "?".
std::string jsonString(std::string_view text);

}  // namespace windrose
