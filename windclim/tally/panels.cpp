/*
 * Maps hours to panel slots and slots to their keys and order of display. A slot is a small index
 * from 0, except by year, where it is the climate year itself. slotOf() places an hour, keyOf()
 * names the slot and shownSlots() lists those to show; all three must agree on the numbering.
 */
#include "windclim/tally/panels.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace windclim {
namespace {

constexpr std::array<std::string_view, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<std::string_view, 4> kSeasons{"DJF", "MAM", "JJA", "SON"};
// In the order of the PanelBy enumerators: nameOf() indexes by the enumerator and panelByNamed()
// casts the index back.
constexpr std::array<std::string_view, 5> kNames{"none", "year", "month", "season", "hour"};

// The remainder moves December to the front: 12, 1 and 2 give 0, 3 gives 1 and 11 gives 3.
std::int32_t seasonOf(std::int32_t month) {
  return (month % 12) / 3;
}

}  // namespace

std::string_view nameOf(PanelBy by) {
  return kNames[static_cast<std::size_t>(by)];
}

std::optional<PanelBy> panelByNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<PanelBy>(i);
  }
  return std::nullopt;
}

std::int32_t fixedSlotCount(PanelBy by) {
  switch (by) {
    case PanelBy::Month:
      return 12;
    case PanelBy::Season:
      return 4;
    case PanelBy::Hour:
      return 8;
    case PanelBy::None:
    case PanelBy::Year:
      break;
  }
  return 1;
}

std::int32_t slotOf(PanelBy by, const HourTime& time, std::int32_t climateYear) {
  switch (by) {
    case PanelBy::Year:
      return climateYear;
    case PanelBy::Month:
      return time.month - 1;
    case PanelBy::Season:
      return seasonOf(time.month);
    case PanelBy::Hour:
      // Hour 24 becomes 0 and falls into the first band with 00-02; hour 23 gives band 7.
      return (time.hour % 24) / 3;
    case PanelBy::None:
      break;
  }
  return 0;
}

// Month and season slots index the name tables unchecked, so they must lie within 0 to 11 and 0 to
// 3.
std::string keyOf(PanelBy by, std::int32_t slot) {
  char text[16];
  switch (by) {
    case PanelBy::Year:
      std::snprintf(text, sizeof text, "%04d", slot);
      return text;
    case PanelBy::Month:
      return std::string(kMonths[static_cast<std::size_t>(slot)]);
    case PanelBy::Season:
      return std::string(kSeasons[static_cast<std::size_t>(slot)]);
    case PanelBy::Hour:
      std::snprintf(text, sizeof text, "%02d-%02d", slot * 3, slot * 3 + 2);
      return text;
    case PanelBy::None:
      break;
  }
  return "all";
}

std::vector<std::int32_t> shownSlots(PanelBy by, const Selection& selection, std::int32_t firstYear,
                                     std::int32_t lastYear) {
  std::vector<std::int32_t> slots;
  const Window months = selection.months.value_or(Window{1, 12});
  switch (by) {
    case PanelBy::Year:
      for (std::int32_t y = firstYear; y <= lastYear; ++y) slots.push_back(y);
      break;
    case PanelBy::Month:
    case PanelBy::Season:
      for (std::int32_t i = 0; i < 12; ++i) {
        // Steps from the window's first month and wraps after December: a first month of 11 gives
        // 11, 12, 1 and so on, until a month lies outside the window.
        const std::int32_t month = (months.first - 1 + i) % 12 + 1;
        if (!months.contains(month)) break;
        const std::int32_t slot = by == PanelBy::Month ? month - 1 : seasonOf(month);
        // Months of one season share a slot. The whole list is searched, not just its end, because
        // from January to December the last month returns to DJF, which was added first.
        if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
      }
      break;
    case PanelBy::Hour:
      for (std::int32_t b = 0; b < 8; ++b) slots.push_back(b);
      break;
    case PanelBy::None:
      slots.push_back(0);
      break;
  }
  return slots;
}

}  // namespace windclim
