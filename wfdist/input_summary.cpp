// The last page: station, year and the number of records of the window.
#include "recio/format.h"
#include "recio/runtime.h"
#include "wfdist/heading.h"
#include "wfdist/report.h"

namespace wfdist {
namespace {

constexpr recio::Format kInputSummaryPage{
    "('1',18X,'INPUT SUMMARY',/,"
    "/,2X,'STATION NUMBER',5X,'YEAR',5X,'NUMBER OF RECORDS',/,"
    "6X,I5,11X,I2,13X,I4)"};

}  // namespace

void printInputSummary(recio::Runtime& runtime, const WindRequest& request,
                       const WindTally& tally) {
  runtime.formattedWrite(kConsoleOut, kInputSummaryPage, request.requestedStation,
                         request.requestedYear, tally.recordCount);
}

}  // namespace wfdist
