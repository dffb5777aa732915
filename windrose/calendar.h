// Years, months and stations as people write them. The cards hold a
// two-digit year; the rose shows four digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wfdist/heading.h"

namespace windrose {

// The three letters of month 1 to 12, "***" for any other: the report's own.
using wfdist::monthNameOf;

// The four-digit year of a two-digit one. With a century (19 or 20) it is
// that century's; without, a year not after `currentYear`'s last two digits
// is 20yy, any later one 19yy. A year outside 0 to 99 is shown as it is.
std::int32_t fullYearOf(std::int32_t twoDigitYear, std::optional<std::int32_t> century,
                        std::int32_t currentYear);

// The ranges of a card's month, day and hour (some cards count the hour
// ending, 01 to 24): what a card's date and hour may hold.
constexpr bool isCardMonth(std::int32_t month) {
  return month >= 1 && month <= 12;
}
constexpr bool isCardDay(std::int32_t day) {
  return day >= 1 && day <= 31;
}
constexpr bool isCardHour(std::int32_t hour) {
  return hour >= 0 && hour <= 24;
}

// The year of the host's clock (UTC).
std::int32_t currentUtcYear();

// The station with five digits, as the cards hold it: 1234 gives "01234".
std::string stationText(std::int32_t station);

}  // namespace windrose
