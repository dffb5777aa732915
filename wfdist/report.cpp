#include "wfdist/report.h"

#include <numeric>
#include <span>

#include "recio/format.h"
#include "recio/runtime.h"
#include "wfdist/frequency.h"

namespace wfdist {
namespace {

constexpr int kConsoleOut = 6;

// Column 1 of every record is carriage control: "1" starts a page, a blank a
// line. Formats are given per number of classes N (index N-1) where the
// columns differ; N = 1 and N = 2 do not follow the spacing of N = 3 to 6.
using PerClassCount = std::array<recio::Format, kMaxClassCount>;

// Heading, records 1 to 7.
constexpr recio::Format kTitleLine{"('1','STATION NUMBER: ',1X,I5,2X,A28)"};
constexpr recio::Format kYearLine{"(1X,'YEAR  19',I2,/,/)"};
constexpr recio::Format kMonthWindowLine{"(54X,'FREQUENCY DISTRIBUTION (',A3,'-',A3,')',/,/)"};

// Heading, records 8 and 9: the text over the class columns.
constexpr PerClassCount kWindSpeedLine{
    recio::Format{"(27X,'WIND SPEED (METERS/SECOND)',/)"},
    recio::Format{"(26X,'WIND SPEED (METERS/SECOND)',/)"},
    recio::Format{"(34X,'WIND SPEED (METERS/SECOND)',/)"},
    recio::Format{"(42X,'WIND SPEED (METERS/SECOND)',/)"},
    recio::Format{"(50X,'WIND SPEED (METERS/SECOND)',/)"},
    recio::Format{"(58X,'WIND SPEED (METERS/SECOND)',/)"},
};

// Heading, records 10 to 12: the class labels, with the limits L1 to L(N).
constexpr PerClassCount kDirectionLine{
    recio::Format{"(4X,'DIRECTION *',23X,'ALL',/,/)"},
    recio::Format{"(4X,'DIRECTION *',13X,'<',F4.1,7X,'> OR = ',F4.1,9X,'TOTAL',/,/)"},
    recio::Format{"(4X,'DIRECTION *',13X,'<',F4.1,11X,'<',F4.1,8X,'> OR = ',F4.1,7X,'TOTAL',/,/)"},
    recio::Format{
        "(4X,'DIRECTION *',13X,'<',F4.1,2(11X,'<',F4.1),11X,'> OR = ',F4.1,8X,'TOTAL',/,/)"},
    recio::Format{
        "(4X,'DIRECTION *',13X,'<',F4.1,3(11X,'<',F4.1),11X,'> OR = ',F4.1,8X,'TOTAL',/,/)"},
    recio::Format{
        "(4X,'DIRECTION *',13X,'<',F4.1,4(11X,'<',F4.1),11X,'> OR = ',F4.1,8X,'TOTAL',/,/)"},
};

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

constexpr recio::Format kCountClosingLines{
    "(/,1X,'TOTAL NUMBER OF OBSERVATIONS = ',I5,/,"
    "/,1X,'TOTAL NUMBER OF CALMS = ',I5,/,"
    "/,1X,'* NOTE - DIRECTION FROM WHICH THE WIND IS BLOWING')"};

// The calm fraction is printed as a fraction, not multiplied by 100.
constexpr recio::Format kFrequencyClosingLines{
    "(/,1X,'PERCENTAGE OF CALMS = ',F8.6,/,"
    "/,1X,'* NOTE - DIRECTION FROM WHICH THE WIND IS BLOWING')"};

constexpr recio::Format kInputSummaryPage{
    "('1',18X,'INPUT SUMMARY',/,"
    "/,2X,'STATION NUMBER',5X,'YEAR',5X,'NUMBER OF RECORDS',/,"
    "6X,I5,11X,I2,13X,I4)"};

std::size_t classCountOf(const WindRequest& request) {
  return static_cast<std::size_t>(request.classCount);
}

const recio::Format& forClasses(const PerClassCount& formats, const WindRequest& request) {
  return formats[classCountOf(request) - 1];
}

void printCountRow(recio::Runtime& runtime, const WindRequest& request, std::int32_t code,
                   std::span<const std::int32_t> counts, std::int32_t rowTotal) {
  recio::RecordWriter row = runtime.beginWrite(kConsoleOut, forClasses(kCountRow, request));
  row.put(code);
  row.put(counts);
  if (counts.size() > 1) row.put(rowTotal);
  row.finish();
}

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

std::string_view monthNameOf(std::int32_t month) {
  if (month < 1 || month > 12) return "***";
  return MonthNames[static_cast<std::size_t>(month - 1)];
}

ClassTotals classTotalsOf(const JointCounts& counts, std::int32_t classCount) {
  ClassTotals totals{};
  for (std::int32_t row = 1; row <= static_cast<std::int32_t>(kDirectionRows); ++row) {
    for (std::int32_t k = 1; k <= classCount; ++k) {
      totals[static_cast<std::size_t>(k - 1)] += counts.at(row, k);
    }
  }
  return totals;
}

void printReport(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally) {
  printReportPage(runtime, request, tally, ReportPass::Counts);
  printReportPage(runtime, request, tally, ReportPass::Frequencies);
  printInputSummary(runtime, request, tally);
}

void printReportPage(recio::Runtime& runtime, const WindRequest& request, const WindTally& tally,
                     ReportPass pass) {
  const std::size_t n = classCountOf(request);
  printPageHeading(runtime, request);

  // Rows 2 to 37, direction codes 1 to 36; row 1 (code 0) is never printed.
  for (std::int32_t row = 2; row <= static_cast<std::int32_t>(kDirectionRows); ++row) {
    const std::int32_t code = DirectionCodes[static_cast<std::size_t>(row - 1)];
    const std::span<const std::int32_t> counts = tally.jointCounts.row(row).first(n);
    const std::int32_t rowTotal = std::accumulate(counts.begin(), counts.end(), std::int32_t{0});
    if (pass == ReportPass::Counts) {
      printCountRow(runtime, request, code, counts, rowTotal);
    } else {
      printFrequencyRow(runtime, request, tally, code, counts, rowTotal);
    }
  }

  const ClassTotals totals = classTotalsOf(tally.jointCounts, request.classCount);
  if (pass == ReportPass::Counts) {
    runtime.formattedWrite(kConsoleOut, forClasses(kCountTotalsLine, request),
                           std::span<const std::int32_t>(totals.data(), n));
    runtime.formattedWrite(kConsoleOut, kCountClosingLines, tally.observationCount,
                           tally.calmCount);
  } else {
    std::array<float, kMaxClassCount> frequencies{};
    for (std::size_t k = 0; k < n; ++k) {
      frequencies[k] = toFrequency(totals[k], tally.observationCount);
    }
    runtime.formattedWrite(kConsoleOut, forClasses(kFrequencyTotalsLine, request),
                           std::span<const float>(frequencies.data(), n));
    const float calmFraction = toFrequency(tally.calmCount, tally.observationCount);
    runtime.formattedWrite(kConsoleOut, kFrequencyClosingLines, calmFraction);
  }
}

void printPageHeading(recio::Runtime& runtime, const WindRequest& request) {
  const std::size_t n = classCountOf(request);
  runtime.formattedWrite(kConsoleOut, kTitleLine, request.requestedStation, request.title);
  runtime.formattedWrite(kConsoleOut, kYearLine, request.requestedYear);
  runtime.formattedWrite(kConsoleOut, kMonthWindowLine, monthNameOf(request.firstMonth),
                         monthNameOf(request.lastMonth));
  runtime.formattedWrite(kConsoleOut, forClasses(kWindSpeedLine, request));
  if (n == 1) {
    runtime.formattedWrite(kConsoleOut, kDirectionLine[0]);  // "ALL": no limit is shown
  } else {
    runtime.formattedWrite(kConsoleOut, forClasses(kDirectionLine, request),
                           std::span<const float>(request.limits.values.data(), n));
  }
}

void printInputSummary(recio::Runtime& runtime, const WindRequest& request,
                       const WindTally& tally) {
  runtime.formattedWrite(kConsoleOut, kInputSummaryPage, request.requestedStation,
                         request.requestedYear, tally.recordCount);
}

}  // namespace wfdist
