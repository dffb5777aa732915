#include "wfdist/scan.h"

#include "recio/card.h"
#include "recio/runtime.h"
#include "wfdist/card_scan.h"
#include "wfdist/scan_loop.h"

namespace wfdist {
namespace {

// The report's pass: every card of the window tallied, none left out. Plain
// cards buffered on the unit are taken in bulk and counted by direction and
// speed; the card they stop at (one the fast test declines, the card after
// the window, an inconsistent one) is read and tallied by the loop, by
// itself.
class ReportPass {
 public:
  ReportPass(const WindRequest& request, WindTally& tally, const MonthWindow& window,
             CardHistogram& histogram)
      : request_(request), tally_(tally), window_(window), histogram_(histogram) {}

  recio::ReadStatus read(recio::Runtime& runtime, CardWind& card, bool endAllowed) {
    return runtime.formattedRead(kCardUnit, recio::kCardReadFormat, endAllowed, card.station,
                                 card.year, card.month, card.windDirection, card.windSpeed);
  }
  // The unit offers its buffered cards once it is open, at the first card.
  void start(recio::Runtime& runtime) { bulk_ = runtime.bulkRecords(kCardUnit); }
  static constexpr bool keeps(const CardWind&) { return true; }
  CardOutcome tally(const CardWind& card) { return tallyCard(tally_, request_, card); }
  static constexpr bool leavesOut(const CardWind&) { return false; }
  void takeBuffered(recio::Runtime& runtime) {
    if (!bulk_) return;
    const std::string_view lines = runtime.bufferedLines(kCardUnit);
    if (!lines.empty()) {
      runtime.takeBufferedLines(kCardUnit, scanPlainCards(lines, window_, histogram_, kernel_));
    }
  }

 private:
  // The pass holds only references and flags, so that it lives in
  // registers: the tallies it adds to are the caller's.
  const WindRequest& request_;
  WindTally& tally_;
  const MonthWindow& window_;
  CardHistogram& histogram_;
  ScanKernel kernel_ = bestKernel();
  bool bulk_ = false;
};

}  // namespace

WindTally scanObservations(recio::Runtime& runtime, const WindRequest& request) {
  WindTally tally;
  const MonthWindow window(request.firstMonth, request.lastMonth);
  CardHistogram histogram;
  ReportPass pass(request, tally, window, histogram);
  scanCards(runtime, request, pass);
  histogram.foldInto(tally, request);
  return tally;
}

}  // namespace wfdist
