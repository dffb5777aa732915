// Which hours a table counts: a range of years, a window of months and a
// window of hours of the day, each optional; the months and the hours wrap
// (12-02 is December to February, 22-04 runs past midnight).
//
// An hour's year is its calendar year, except that the months of a wrapping
// month window before January (11 and 12 of 11-03) count in the following
// year, and so does December when the panels are seasons, as winters are
// counted: --years 2015-2024 --months 12-02 runs from December 2014 to
// February 2024.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windclim/tally/wind_hour.h"
#include "windrose/cyclic_window.h"

namespace windclim {

// From first to last inclusive; past the end of the cycle when first > last.
struct Window {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool contains(std::int32_t value) const { return windrose::inCyclicWindow(first, last, value); }
  bool wraps() const { return first > last; }
  bool operator==(const Window&) const = default;
};

struct Selection {
  std::optional<Window> years;      // not wrapping: first <= last
  std::optional<Window> months;     // 1 to 12
  std::optional<Window> hours;      // 0 to 23; a source's hour 24 is hour 0
  bool decemberInNextYear = false;  // set for seasons

  // The year an hour counts in (see above).
  std::int32_t climateYear(const HourTime& time) const {
    const bool early = (months && months->wraps() && time.month >= months->first) ||
                       (decemberInNextYear && time.month == 12);
    return early ? time.year + 1 : time.year;
  }
  bool selects(const HourTime& time) const {
    if (months && !months->contains(time.month)) return false;
    if (hours && !hours->contains(time.hour % 24)) return false;
    if (years && !years->contains(climateYear(time))) return false;
    return true;
  }
  // The hours of a month that the selection takes, bit h for hour h (0 to
  // 24): the choice of an hour does not depend on its day, so a month's
  // hours are worked out once, from any day of it.
  static constexpr std::int32_t kLastHour = 24;
  std::uint32_t hoursOfMonth(HourTime time) const {
    std::uint32_t selected = 0;
    for (std::int32_t h = 0; h <= kLastHour; ++h) {
      time.hour = h;
      if (selects(time)) selected |= 1u << h;
    }
    return selected;
  }
  bool operator==(const Selection&) const = default;
};

// "2015-2024" (four digits each, the first not after the last), "12-02"
// (months 1 to 12, one or two digits), "22-04" (hours 0 to 23); a single
// value "2020" is that one. None for anything else.
std::optional<Window> parseYears(std::string_view text);
std::optional<Window> parseMonths(std::string_view text);
std::optional<Window> parseHours(std::string_view text);

// The text of a window as parsed: "2015-2024", "12-02".
std::string windowText(const Window& window, int digits);

}  // namespace windclim
