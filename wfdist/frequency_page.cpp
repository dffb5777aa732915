// The frequency page: heading, the relative frequencies of the 36 direction
// rows by speed class, the class-total frequencies and the fraction of calms.
#include <span>

#include "recio/format.h"
#include "recio/runtime.h"
#include "wfdist/frequency.h"
#include "wfdist/heading.h"
#include "wfdist/report.h"

namespace wfdist {
namespace {

// Frequency page: direction code, N class frequencies, row frequency (none
// for N = 1, whose rows carry "> " before a code one column further right).
constexpr PerClassCount kFrequencyRow{
    recio::Format{"(7X,'> ',I2,25X,F7.6)"},
    recio::Format{"(8X,I2,16X,F7.6,7X,F7.6,9X,F8.6)"},
    recio::Format{"(8X,I2,16X,F7.6,2(9X,F7.6),9X,F8.6)"},
    recio::Format{"(8X,I2,16X,F7.6,3(9X,F7.6),9X,F8.6)"},
    recio::Format{"(8X,I2,16X,F7.6,4(9X,F7.6),9X,F8.6)"},
    recio::Format{"(8X,I2,16X,F7.6,5(9X,F7.6),9X,F8.6)"},
};

// Frequency page: the class-total frequencies, after two empty records for
// every N. N = 2 keeps the rows' F7.6, one column to the right; the others
// are F8.6, and N = 1 has one empty record after the line.
constexpr PerClassCount kFrequencyTotalsLine{
    recio::Format{"(/,/,1X,'TOTAL',29X,F8.6,/)"},
    recio::Format{"(/,/,1X,'TOTAL',21X,F7.6,7X,F7.6)"},
    recio::Format{"(/,/,1X,'TOTAL',20X,F8.6,2(8X,F8.6))"},
    recio::Format{"(/,/,1X,'TOTAL',20X,F8.6,3(8X,F8.6))"},
    recio::Format{"(/,/,1X,'TOTAL',20X,F8.6,4(8X,F8.6))"},
    recio::Format{"(/,/,1X,'TOTAL',20X,F8.6,5(8X,F8.6))"},
};

// The calm fraction is printed as a fraction, not multiplied by 100.
constexpr recio::Format kFrequencyClosingLines{
    "(/,1X,'PERCENTAGE OF CALMS = ',F8.6,/,"
    "/,1X,'* NOTE - DIRECTION FROM WHICH THE WIND IS BLOWING')"};

void printFrequencyRow(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally,
                       std::int32_t code, std::span<const std::int32_t> counts,
                       std::int32_t rowTotal) {
  std::array<float, kMaxClassCount> frequencies{};
  for (std::size_t k = 0; k < counts.size(); ++k) {
    frequencies[k] = toFrequency(counts[k], tally.observationCount);
  }
  recio::RecordWriter row = runtime.beginWrite(kConsoleOut, forClasses(kFrequencyRow, request));
  row.put(code);
  row.put(std::span<const float>(frequencies.data(), counts.size()));
  if (counts.size() > 1) row.put(toFrequency(rowTotal, tally.observationCount));
  row.finish();
}

}  // namespace

void printFrequencyPage(recio::Runtime& runtime, const WindRequest& request,
                        const WindTally& tally) {
  const std::size_t n = classCountOf(request);
  printPageHeading(runtime, request);
  forEachPrintedRow(
      tally, n,
      [&](std::int32_t code, std::span<const std::int32_t> counts, std::int32_t rowTotal) {
        printFrequencyRow(runtime, request, tally, code, counts, rowTotal);
      });
  const ClassTotals totals = classTotalsOf(tally.jointCounts, request.classCount);
  std::array<float, kMaxClassCount> frequencies{};
  for (std::size_t k = 0; k < n; ++k) {
    frequencies[k] = toFrequency(totals[k], tally.observationCount);
  }
  runtime.formattedWrite(kConsoleOut, forClasses(kFrequencyTotalsLine, request),
                         std::span<const float>(frequencies.data(), n));
  const float calmFraction = toFrequency(tally.calmCount, tally.observationCount);
  runtime.formattedWrite(kConsoleOut, kFrequencyClosingLines, calmFraction);
}

}  // namespace wfdist
