// The report: the count page, the frequency page and the input summary page,
// written on unit 6 once the scan has ended.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "wfdist/request.h"
#include "wfdist/scan.h"

namespace recio {
class Runtime;
}

namespace wfdist {

inline constexpr std::array<std::string_view, 12> MonthNames{
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The name of a month of the heading; "***" for a month outside 1 to 12.
std::string_view monthNameOf(std::int32_t month);

enum class ReportPass { Counts = 1, Frequencies = 2 };

// Class k (1 to 6) at index k-1: the sum of the class over all 37 direction
// rows, code 0 included, although row 1 is never printed as a row.
using ClassTotals = std::array<std::int32_t, kMaxClassCount>;
ClassTotals classTotalsOf(const JointCounts& counts, std::int32_t classCount);

// The three pages in order; the caller then stops the run.
void printReport(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally);

// One table page: heading, 36 rows (codes 1 to 36), totals line, closing lines.
void printReportPage(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally,
                     ReportPass pass);

// The twelve records that head both table pages.
void printPageHeading(recio::Runtime& runtime, const WindRequest& request);

// The last page: station, year and the number of records of the window.
void printInputSummary(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally);

}  // namespace wfdist
