/*
 * Writes the twelve heading records of a table page, one formattedWrite per format in page order,
 * from the title that starts the page to the class labels. Station, year, months and limits come
 * from the request, and its class count picks the wind-speed and direction formats. That count
 * must already be 1 to 6, because forClasses indexes with it minus one.
 */
#include "wfdist/heading.h"

#include <span>

#include "recio/runtime.h"

namespace wfdist {
namespace {

// Heading, records 1 to 7.
constexpr recio::Format kTitleLine{"('1','STATION NUMBER: ',1X,I5,2X,A28)"};
// The two trailing slashes add two empty records, so this format fills records 2 to 4 and the next
// one 5 to 7.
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

}  // namespace

std::string_view monthNameOf(std::int32_t month) {
  // Tested before the subtraction: month 0 would become -1 and wrap to a huge index.
  if (month < 1 || month > 12) return "***";
  return MonthNames[static_cast<std::size_t>(month - 1)];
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
    // N limits fill N-1 '<' fields and one '> OR =' field: for N = 3 with 3.0 and 6.0 typed, the
    // values are 3.0, 6.0 and the copied 6.0.
    runtime.formattedWrite(kConsoleOut, forClasses(kDirectionLine, request),
                           std::span<const float>(request.limits.values.data(), n));
  }
}

}  // namespace wfdist
