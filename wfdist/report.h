// The report: the count page, the frequency page and the input summary page,
// written on unit 6 once the scan has ended. Each page has a file of its own;
// the heading of the two table pages is in heading.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>

#include "wfdist/request.h"
#include "wfdist/scan.h"

namespace recio {
class Runtime;
}

namespace wfdist {

// Class k (1 to 6) at index k-1: the sum of the class over all 37 direction
// rows, code 0 included, although row 1 is never printed as a row.
using ClassTotals = std::array<std::int32_t, kMaxClassCount>;
ClassTotals classTotalsOf(const JointCounts& counts, std::int32_t classCount);

// The rows of a table page: rows 2 to 37, direction codes 1 to 36 (row 1,
// code 0, is never printed), each with the counts of its n classes and their
// sum.
template <class Row>
void forEachPrintedRow(const WindTally& tally, std::size_t n, Row&& row) {
  for (std::int32_t r = 2; r <= static_cast<std::int32_t>(kDirectionRows); ++r) {
    const std::int32_t code = DirectionCodes[static_cast<std::size_t>(r - 1)];
    const std::span<const std::int32_t> counts = tally.jointCounts.row(r).first(n);
    row(code, counts, std::accumulate(counts.begin(), counts.end(), std::int32_t{0}));
  }
}

// The three pages in order; the caller then stops the run.
void printReport(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally);

// Heading, 36 rows (codes 1 to 36), totals line, closing lines.
void printCountPage(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally);
void printFrequencyPage(recio::Runtime& runtime, const WindRequest& request,
                        const WindTally& tally);

// The last page: station, year and the number of records of the window.
void printInputSummary(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally);

}  // namespace wfdist
