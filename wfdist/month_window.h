// The month window of a request: the cards before its first month are
// passed over untested, the cards from its first to its last month are
// tallied, and the scan ends at the first card after it. The general scan
// tests each card's month against the two bounds in the order placeOfMonth
// gives them; the fast scan looks the place up in a table placeOfMonth
// filled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wfdist {

enum class MonthPlace : std::uint8_t { Before, Inside, After };

// The two bounds, by signed tests, and which comes first: a month before
// the first month is before the window even when it is also after the last
// (a window whose first month comes after its last holds no month).
constexpr bool beforeWindow(std::int32_t month, std::int32_t firstMonth) {
  return month < firstMonth;
}
constexpr bool afterWindow(std::int32_t month, std::int32_t lastMonth) {
  return month > lastMonth;
}
constexpr MonthPlace placeOfMonth(std::int32_t month, std::int32_t firstMonth,
                                  std::int32_t lastMonth) {
  if (beforeWindow(month, firstMonth)) return MonthPlace::Before;
  if (afterWindow(month, lastMonth)) return MonthPlace::After;
  return MonthPlace::Inside;
}

// The place of every month a card's two digits can hold, 0 to 99.
struct MonthWindow {
  static constexpr std::size_t kCodes = 100;

  std::array<MonthPlace, kCodes> place{};

  MonthWindow(std::int32_t firstMonth, std::int32_t lastMonth);
};

}  // namespace wfdist
