#include "windrose/scan.h"

#include "recio/format.h"
#include "recio/runtime.h"
#include "wfdist/month_window.h"
#include "wfdist/scan_loop.h"
#include "windrose/calendar.h"

namespace windrose {
namespace {

// wfdist's card fields, with the day and the hour (columns 10-13) as text:
// a column that is not a number there stops nothing, as in wfdist.
constexpr recio::Format kRoseCardFormat{"(I5,2I2,2A2,25X,2I2)"};

struct SeasonOf {
  const char* name;
  std::array<std::int32_t, 3> months;
};
constexpr std::array<SeasonOf, 4> kSeasons{
    {{"DJF", {12, 1, 2}}, {"MAM", {3, 4, 5}}, {"JJA", {6, 7, 8}}, {"SON", {9, 10, 11}}}};

bool inWindow(std::int32_t month, const wfdist::WindRequest& request) {
  return wfdist::placeOfMonth(month, request.firstMonth, request.lastMonth) ==
         wfdist::MonthPlace::Inside;
}

// The panel of each month 1 to 12, or none.
using PanelOfMonth = std::array<Panel*, 12>;

// The rose's pass on wfdist's loop: the cards of the hours kept, winds
// below the calm limit tallied as calms, inconsistent cards left out and
// counted when asked, each card of the window in its panel as well.
class RosePass {
 public:
  RosePass(const wfdist::WindRequest& request, const ScanChoices& choices, RoseTally& result,
           const PanelOfMonth& panelOfMonth, CardPlace& place)
      : request_(request),
        choices_(choices),
        result_(result),
        panelOfMonth_(panelOfMonth),
        place_(place) {}

  recio::ReadStatus read(recio::Runtime& runtime, wfdist::CardWind& card, bool endAllowed) {
    const recio::ReadStatus status = runtime.formattedRead(
        wfdist::kCardUnit, kRoseCardFormat, endAllowed, card.station, card.year, card.month,
        place_.day, place_.hour, card.windDirection, card.windSpeed);
    if (status == recio::ReadStatus::Ok) ++place_.line;
    return status;
  }
  void start(recio::Runtime&) {}
  bool keeps(const wfdist::CardWind&) {
    if (!choices_.hours) return true;
    const std::optional<std::int32_t> hour = hourOf(place_.hour);
    if (hour && choices_.hours->contains(*hour)) return true;
    ++result_.otherHoursCount;
    return false;
  }
  // An inconsistent card is tallied nowhere: the loop stops on it or it is
  // left out.
  wfdist::CardOutcome tally(const wfdist::CardWind& card) {
    if (wfdist::isInconsistentWind(card.windDirection, card.windSpeed)) {
      return wfdist::CardOutcome::Inconsistent;
    }
    wfdist::CardWind kept = card;
    if (choices_.calmBelow && choices_.calmBelow->isCalm(wfdist::speedMpsOf(card.windSpeed))) {
      kept.windSpeed = 0;
      kept.windDirection = 0;
    }
    const wfdist::CardOutcome outcome = wfdist::tallyCard(result_.whole, request_, kept);
    if (isCardMonth(card.month)) {
      if (Panel* panel = panelOfMonth_[static_cast<std::size_t>(card.month - 1)]) {
        wfdist::tallyCard(panel->tally, request_, kept);
      }
    }
    return outcome;
  }
  bool leavesOut(const wfdist::CardWind& card) {
    if (!choices_.skipInconsistent) return false;
    if (result_.inconsistentCount++ == 0) {
      CardPlace first = place_;
      first.station = card.station;
      first.year = card.year;
      first.month = card.month;
      first.windDirection = card.windDirection;
      first.windSpeed = card.windSpeed;
      result_.firstInconsistent = first;
    }
    return true;
  }
  void takeBuffered(recio::Runtime&) {}

 private:
  // Only references, so that the pass lives in registers.
  const wfdist::WindRequest& request_;
  const ScanChoices& choices_;
  RoseTally& result_;
  const PanelOfMonth& panelOfMonth_;
  CardPlace& place_;  // of the card last read
};

}  // namespace

std::optional<std::int32_t> hourOf(const std::array<char, 2>& columns) {
  std::int32_t value = 0;
  bool digit = false;
  for (const char c : columns) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    digit = true;
  }
  if (!digit || !isCardHour(value)) return std::nullopt;
  return value;
}

std::vector<Panel> panelsOf(const wfdist::WindRequest& request, PanelKind kind) {
  std::vector<Panel> panels;
  if (kind == PanelKind::Months) {
    for (std::int32_t m = 1; m <= 12; ++m) {
      if (inWindow(m, request)) {
        panels.push_back(Panel{std::string(monthNameOf(m)), {m}, {}});
      }
    }
  } else if (kind == PanelKind::Seasons) {
    for (const SeasonOf& season : kSeasons) {
      Panel panel{season.name, {}, {}};
      for (const std::int32_t m : season.months) {
        if (inWindow(m, request)) panel.months.push_back(m);
      }
      if (!panel.months.empty()) panels.push_back(std::move(panel));
    }
  }
  return panels;
}

RoseTally scanRoseCards(recio::Runtime& runtime, const wfdist::WindRequest& request,
                        const ScanChoices& choices) {
  RoseTally result;
  result.panels = panelsOf(request, choices.panels);
  PanelOfMonth panelOfMonth{};
  for (Panel& panel : result.panels) {
    for (const std::int32_t m : panel.months)
      panelOfMonth[static_cast<std::size_t>(m - 1)] = &panel;
  }
  CardPlace place;
  RosePass pass(request, choices, result, panelOfMonth, place);
  wfdist::scanCards(runtime, request, pass);
  return result;
}

}  // namespace windrose
