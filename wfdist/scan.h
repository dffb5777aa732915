// The scan of the observation cards for the report: the loop of the card
// scan (scan_loop.h: the first card's station and year, the month window,
// the stops) with the cards of the window handed to the tally (tally.h),
// one by one or, for plain cards already read, in bulk to the fast scan
// (card_scan.h).
#pragma once

#include "wfdist/month_window.h"
#include "wfdist/request.h"
#include "wfdist/tally.h"

namespace recio {
class Runtime;
}

namespace wfdist {

// Reads unit 7 from its first card: checks the first card's station and year
// against the request (stopping on its page when they differ), skips cards
// before the first month, and tallies every card up to the end of the file
// or the first card after the last month. Stops on the direction and speed
// page at an inconsistent card. Memory does not grow with the file.
WindTally scanObservations(recio::Runtime& runtime, const WindRequest& request);

}  // namespace wfdist
