/*
 * Small conversions of years and station numbers, and the one reading of the host's clock.
 */
#include "windrose/calendar.h"

#include <chrono>
#include <cstdio>

namespace windrose {

std::int32_t fullYearOf(std::int32_t twoDigitYear, std::optional<std::int32_t> century,
                        std::int32_t currentYear) {
  if (twoDigitYear < 0 || twoDigitYear > 99) return twoDigitYear;
  if (century) return *century * 100 + twoDigitYear;
  // With a current year of 2025, 25 gives 2025 and 26 gives 1926.
  return twoDigitYear <= currentYear % 100 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::int32_t currentUtcYear() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<std::int32_t>(std::chrono::year_month_day(today).year());
}

std::string stationText(std::int32_t station) {
  std::array<char, 16> buffer{};
  // The width of %05d counts the minus sign, so -12 would read "-0012".
  std::snprintf(buffer.data(), buffer.size(), station >= 0 ? "%05d" : "%d", station);
  return buffer.data();
}

}  // namespace windrose
