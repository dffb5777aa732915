/*
 * Sums the joint counts by speed class for a totals line, and runs the three page printers in turn
 * over one finished tally that they only read.
 */
#include "wfdist/report.h"

namespace wfdist {

ClassTotals classTotalsOf(const JointCounts& counts, std::int32_t classCount) {
  ClassTotals totals{};
  for (std::int32_t row = 1; row <= static_cast<std::int32_t>(kDirectionRows); ++row) {
    // Classes above classCount keep their initial 0.
    for (std::int32_t k = 1; k <= classCount; ++k) {
      totals[static_cast<std::size_t>(k - 1)] += counts.at(row, k);
    }
  }
  return totals;
}

void printReport(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally) {
  printCountPage(runtime, request, tally);
  printFrequencyPage(runtime, request, tally);
  printInputSummary(runtime, request, tally);
}

}  // namespace wfdist
