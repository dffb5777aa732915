// The scan of the observation cards for the rose: a pass on wfdist's loop of
// the card scan (wfdist/scan_loop.h), with the choices of the rose on top of
// it. The first-card checks, the month window and the stops are the loop's,
// the tally is wfdist's; without a choice it tallies what wfdist tallies.
//
// The choices: keep only the cards of some hours; count every wind below a
// speed as calm; leave out (and count) the cards whose direction and speed
// disagree instead of stopping on them; tally each month or each season of
// the window apart as well, in the same pass.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wfdist/request.h"
#include "wfdist/scan.h"
#include "windrose/calm_limit.h"
#include "windrose/cyclic_window.h"

namespace recio {
class Runtime;
}

namespace windrose {

// The hours of the day a rose keeps, as the cards' clock gives them: from
// `first` to `last` inclusive, past midnight when `first` is the later hour
// (22-04 keeps 22, 23, 0, 1, 2, 3 and 4).
struct HourRange {
  std::int32_t first = 0;
  std::int32_t last = 24;
  bool contains(std::int32_t hour) const { return inCyclicWindow(first, last, hour); }
};

enum class PanelKind { None, Months, Seasons };

struct ScanChoices {
  std::optional<HourRange> hours;
  std::optional<CalmLimit> calmBelow;  // winds below this speed are calms
  bool skipInconsistent = false;
  PanelKind panels = PanelKind::None;
};

// One small rose of the picture: a month, or a season, within the window.
struct Panel {
  std::string name;                  // "JAN" or "DJF"
  std::vector<std::int32_t> months;  // the months of the window it holds
  wfdist::WindTally tally;
};

// Where a card stands in the card file, for messages: its line number
// (the first card is line 1) and the fields that name the hour.
struct CardPlace {
  std::int64_t line = 0;
  std::int32_t station = 0;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::array<char, 2> day{};
  std::array<char, 2> hour{};
  std::int32_t windDirection = 0;
  std::int32_t windSpeed = 0;
};

struct RoseTally {
  wfdist::WindTally whole;
  std::vector<Panel> panels;
  std::int32_t inconsistentCount = 0;  // left out: direction and speed disagree
  std::optional<CardPlace> firstInconsistent;
  std::int32_t otherHoursCount = 0;  // left out: outside the hours kept
};

// The hour of a card from its columns 12-13: digits and blanks, 0 to 24
// (some cards count the hour ending, 01 to 24); none for anything else.
std::optional<std::int32_t> hourOf(const std::array<char, 2>& columns);

// The panels of a window, empty, in calendar order: each month of the window
// (1 to 12), or each season (DJF, MAM, JJA, SON) with a month in it.
std::vector<Panel> panelsOf(const wfdist::WindRequest& request, PanelKind kind);

// Reads the cards as wfdist does and tallies under the choices. Without
// skipInconsistent an inconsistent card stops the run on wfdist's page.
RoseTally scanRoseCards(recio::Runtime& runtime, const wfdist::WindRequest& request,
                        const ScanChoices& choices);

}  // namespace windrose
