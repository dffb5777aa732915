#include "wfdist/scan.h"

#include "recio/card.h"
#include "recio/runtime.h"
#include "wfdist/card_scan.h"
#include "wfdist/scan_error_pages.h"

namespace wfdist {
namespace {

constexpr int kCardUnit = 7;

recio::ReadStatus readCard(recio::Runtime& runtime, CardWind& card, bool endAllowed) {
  return runtime.formattedRead(kCardUnit, recio::kCardReadFormat, endAllowed, card.station,
                               card.year, card.month, card.windDirection, card.windSpeed);
}

}  // namespace

WindTally scanObservations(recio::Runtime& runtime, const WindRequest& request) {
  WindTally tally;
  CardWind card;
  // The first card must be there: an empty file ends the run.
  readCard(runtime, card, false);
  if (card.station != request.requestedStation) {
    stopStationMismatch(runtime, request.requestedStation, card.station);
  }
  if (card.year != request.requestedYear) {
    stopYearMismatch(runtime, request.requestedYear, card.year);
  }
  // Later cards are not checked against the station and year. Plain cards
  // buffered on the unit are taken in bulk and counted by direction and
  // speed; the card they stop at (one the fast test declines, the card after
  // the window, an inconsistent one) is read and tallied here, by itself.
  const MonthWindow window(request.firstMonth, request.lastMonth);
  CardHistogram histogram;
  const ScanKernel kernel = bestKernel();
  const bool bulk = runtime.bulkRecords(kCardUnit);
  for (;;) {
    // Before the window a card is skipped and not tested; after it the rest
    // of the file is not read.
    if (!beforeWindow(card.month, request.firstMonth)) {
      if (afterWindow(card.month, request.lastMonth)) break;
      if (tallyCard(tally, request, card) == CardOutcome::Inconsistent) {
        stopDirectionSpeed(runtime, card.windSpeed, card.windDirection);
      }
    }
    if (bulk) {
      const std::string_view lines = runtime.bufferedLines(kCardUnit);
      if (!lines.empty()) {
        runtime.takeBufferedLines(kCardUnit, scanPlainCards(lines, window, histogram, kernel));
      }
    }
    if (readCard(runtime, card, true) != recio::ReadStatus::Ok) break;
  }
  histogram.foldInto(tally, request);
  return tally;
}

}  // namespace wfdist
