#include "windrose/scan.h"

#include "recio/format.h"
#include "recio/runtime.h"
#include "wfdist/month_window.h"
#include "wfdist/scan_error_pages.h"
#include "windrose/calendar.h"

namespace windrose {
namespace {

constexpr int kCardUnit = 7;

// wfdist's card fields, with the day and the hour (columns 10-13) as text:
// a column that is not a number there stops nothing, as in wfdist.
constexpr recio::Format kRoseCardFormat{"(I5,2I2,2A2,25X,2I2)"};

struct SeasonOf {
  const char* name;
  std::array<std::int32_t, 3> months;
};
constexpr std::array<SeasonOf, 4> kSeasons{
    {{"DJF", {12, 1, 2}}, {"MAM", {3, 4, 5}}, {"JJA", {6, 7, 8}}, {"SON", {9, 10, 11}}}};

recio::ReadStatus readCard(recio::Runtime& runtime, wfdist::CardWind& card, CardPlace& place,
                           bool endAllowed) {
  const recio::ReadStatus status =
      runtime.formattedRead(kCardUnit, kRoseCardFormat, endAllowed, card.station, card.year,
                            card.month, place.day, place.hour, card.windDirection, card.windSpeed);
  if (status == recio::ReadStatus::Ok) ++place.line;
  return status;
}

bool inWindow(std::int32_t month, const wfdist::WindRequest& request) {
  return wfdist::placeOfMonth(month, request.firstMonth, request.lastMonth) ==
         wfdist::MonthPlace::Inside;
}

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
  // The panel of each month 1 to 12, or none.
  std::array<Panel*, 12> panelOfMonth{};
  for (Panel& panel : result.panels) {
    for (const std::int32_t m : panel.months)
      panelOfMonth[static_cast<std::size_t>(m - 1)] = &panel;
  }

  wfdist::CardWind card;
  CardPlace place;
  // The first card must be there: an empty file ends the run.
  readCard(runtime, card, place, false);
  if (card.station != request.requestedStation) {
    wfdist::stopStationMismatch(runtime, request.requestedStation, card.station);
  }
  if (card.year != request.requestedYear) {
    wfdist::stopYearMismatch(runtime, request.requestedYear, card.year);
  }
  do {
    if (wfdist::beforeWindow(card.month, request.firstMonth)) continue;
    if (wfdist::afterWindow(card.month, request.lastMonth)) break;
    if (choices.hours) {
      const std::optional<std::int32_t> hour = hourOf(place.hour);
      if (!hour || !choices.hours->contains(*hour)) {
        ++result.otherHoursCount;
        continue;
      }
    }
    if (wfdist::isInconsistentWind(card.windDirection, card.windSpeed)) {
      if (!choices.skipInconsistent) {
        wfdist::stopDirectionSpeed(runtime, card.windSpeed, card.windDirection);
      }
      if (result.inconsistentCount++ == 0) {
        place.station = card.station;
        place.year = card.year;
        place.month = card.month;
        place.windDirection = card.windDirection;
        place.windSpeed = card.windSpeed;
        result.firstInconsistent = place;
      }
      continue;
    }
    wfdist::CardWind kept = card;
    if (choices.calmBelow && choices.calmBelow->isCalm(wfdist::speedMpsOf(card.windSpeed))) {
      kept.windSpeed = 0;
      kept.windDirection = 0;
    }
    wfdist::tallyCard(result.whole, request, kept);
    if (card.month >= 1 && card.month <= 12) {
      if (Panel* panel = panelOfMonth[static_cast<std::size_t>(card.month - 1)]) {
        wfdist::tallyCard(panel->tally, request, kept);
      }
    }
  } while (readCard(runtime, card, place, true) == recio::ReadStatus::Ok);
  return result;
}

}  // namespace windrose
