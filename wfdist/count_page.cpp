// The count page: heading, the counts of the 36 direction rows by speed
// class with their row totals, the class totals and the closing lines.
#include <span>

#include "recio/format.h"
#include "recio/runtime.h"
#include "wfdist/heading.h"
#include "wfdist/report.h"

namespace wfdist {
namespace {

// Count page: direction code, N counts, row total (none for N = 1).
constexpr PerClassCount kCountRow{
    recio::Format{"(8X,I2,26X,I5)"},
    recio::Format{"(8X,I2,17X,I5,10X,I5,12X,I5)"},
    recio::Format{"(8X,I2,17X,I5,2(11X,I5),13X,I5)"},
    recio::Format{"(8X,I2,17X,I5,3(11X,I5),13X,I5)"},
    recio::Format{"(8X,I2,17X,I5,4(11X,I5),13X,I5)"},
    recio::Format{"(8X,I2,17X,I5,5(11X,I5),13X,I5)"},
};

// Count page: the class totals, one column right of the rows' counts for N
// of 2 or more. N = 1 has no empty record before the line and one after it.
constexpr PerClassCount kCountTotalsLine{
    recio::Format{"(11X,'TOTAL',20X,I5,/)"},
    recio::Format{"(/,/,1X,'TOTAL',22X,I5,10X,I5)"},
    recio::Format{"(/,/,1X,'TOTAL',22X,I5,2(11X,I5))"},
    recio::Format{"(/,/,1X,'TOTAL',22X,I5,3(11X,I5))"},
    recio::Format{"(/,/,1X,'TOTAL',22X,I5,4(11X,I5))"},
    recio::Format{"(/,/,1X,'TOTAL',22X,I5,5(11X,I5))"},
};

constexpr recio::Format kCountClosingLines{
    "(/,1X,'TOTAL NUMBER OF OBSERVATIONS = ',I5,/,"
    "/,1X,'TOTAL NUMBER OF CALMS = ',I5,/,"
    "/,1X,'* NOTE - DIRECTION FROM WHICH THE WIND IS BLOWING')"};

void printCountRow(recio::Runtime& runtime, const WindRequest& request, std::int32_t code,
                   std::span<const std::int32_t> counts, std::int32_t rowTotal) {
  recio::RecordWriter row = runtime.beginWrite(kConsoleOut, forClasses(kCountRow, request));
  row.put(code);
  row.put(counts);
  if (counts.size() > 1) row.put(rowTotal);
  row.finish();
}

}  // namespace

void printCountPage(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally) {
  const std::size_t n = classCountOf(request);
  printPageHeading(runtime, request);
  forEachPrintedRow(
      tally, n,
      [&](std::int32_t code, std::span<const std::int32_t> counts, std::int32_t rowTotal) {
        printCountRow(runtime, request, code, counts, rowTotal);
      });
  const ClassTotals totals = classTotalsOf(tally.jointCounts, request.classCount);
  runtime.formattedWrite(kConsoleOut, forClasses(kCountTotalsLine, request),
                         std::span<const std::int32_t>(totals.data(), n));
  runtime.formattedWrite(kConsoleOut, kCountClosingLines, tally.observationCount, tally.calmCount);
}

}  // namespace wfdist
