// The loop of the card scan, stated once for every program that scans the
// cards as wfdist does: the first card, which must be there, and its
// station and year; the month window (a card before it is skipped, the
// first card after it ends the scan); the stop at a card whose direction and
// speed disagree. What a program does with a card of the window, how it
// reads a card and what it takes between two reads are the steps of its
// pass (CardPass); wfdist's own pass is the report's tally with the fast
// scan of plain cards between reads (scan.cpp).
#pragma once

#include <concepts>

#include "recio/runtime.h"
#include "wfdist/month_window.h"
#include "wfdist/request.h"
#include "wfdist/scan_error_pages.h"
#include "wfdist/tally.h"

namespace wfdist {

// The unit the cards are read from.
inline constexpr int kCardUnit = 7;

// The steps of a pass, in the order the loop takes them:
//   read(runtime, card, endAllowed)  reads the next card from kCardUnit into
//                                    `card`: the first with the end not
//                                    allowed, every later one with it;
//   start(runtime)                   once, after the first card's checks;
//   keeps(card)                      for a card of the window: whether it
//                                    goes on to the tally (a pass may leave
//                                    cards out here and count them);
//   tally(card)                      tallies a card it keeps; an outcome of
//                                    Inconsistent stops the run ...
//   leavesOut(card)                  ... unless this leaves the card out;
//   takeBuffered(runtime)            after each card, before the next read.
template <class Pass>
concept CardPass = requires(Pass& pass, recio::Runtime& runtime, CardWind& card,
                            const CardWind& held, bool endAllowed) {
  { pass.read(runtime, card, endAllowed) } -> std::same_as<recio::ReadStatus>;
  pass.start(runtime);
  { pass.keeps(held) } -> std::same_as<bool>;
  { pass.tally(held) } -> std::same_as<CardOutcome>;
  { pass.leavesOut(held) } -> std::same_as<bool>;
  pass.takeBuffered(runtime);
};

// Reads kCardUnit from its first card to the end of the file or the first card
// after the last month. The first card's station and year are checked
// against the request, the run stopping on its page when one differs; later
// cards are not checked against them. Before the window a card is skipped
// and not tested; after it the rest of the file is not read.
//
// Always built into the scan that calls it: a pass of references and flags
// then lives in registers, and each scan's loop costs what a loop of its own
// would.
template <CardPass Pass>
[[gnu::always_inline]] inline void scanCards(recio::Runtime& runtime, const WindRequest& request,
                                             Pass& pass) {
  CardWind card;
  // The first card must be there: an empty file ends the run.
  pass.read(runtime, card, false);
  if (card.station != request.requestedStation) {
    stopStationMismatch(runtime, request.requestedStation, card.station);
  }
  if (card.year != request.requestedYear) {
    stopYearMismatch(runtime, request.requestedYear, card.year);
  }
  pass.start(runtime);
  for (;;) {
    if (!beforeWindow(card.month, request.firstMonth)) {
      if (afterWindow(card.month, request.lastMonth)) break;
      // A card whose direction and speed disagree stops the run, unless the
      // pass leaves it out.
      if (pass.keeps(card) && pass.tally(card) == CardOutcome::Inconsistent &&
          !pass.leavesOut(card)) {
        stopDirectionSpeed(runtime, card.windSpeed, card.windDirection);
      }
    }
    pass.takeBuffered(runtime);
    if (pass.read(runtime, card, true) != recio::ReadStatus::Ok) break;
  }
}

}  // namespace wfdist
