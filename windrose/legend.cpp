/*
 * Builds the short texts that label a rose and its tables. Frequencies and speeds are edited into
 * fixed-width fields first and then trimmed, which keeps the report's rounding while dropping its
 * padding. The longer texts are put together from the shorter ones: a card's place holds its date,
 * and a period its month window and hours.
 */
#include "windrose/legend.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "recio/edit.h"
#include "windrose/calendar.h"

namespace windrose {
namespace {

// A field's text without its leading blanks and with a 0 before a bare
// decimal point: " .5" gives "0.5", "-.5" gives "-0.5".
std::string trimmedWithZero(std::string_view text) {
  // An all-blank field gives npos, which the minimum turns into the whole length, leaving an empty
  // text.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.starts_with('.')) return "0" + std::string(text);
  if (text.starts_with("-.")) return "-0" + std::string(text.substr(1));
  return std::string(text);
}

// Two card columns as they were punched, with blanks as zeros: " 5" gives "05". Anything outside
// printable ASCII becomes a question mark, whether char is signed or not.
std::string twoColumns(const std::array<char, 2>& columns) {
  std::string text(columns.begin(), columns.end());
  for (char& c : text) {
    if (c == ' ') c = '0';
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return text;
}

}  // namespace

std::string frequencyText(float frequency) {
  std::array<char, 12> field{};
  recio::editReal(field, frequency, 6);
  return trimmedWithZero(std::string_view(field.data(), field.size()));
}

std::string speedText(float mps, const SpeedUnit& unit) {
  const float value = unit.perMps == 1.0 ? mps : static_cast<float>(mps * unit.perMps);
  std::array<char, 8> field{};
  recio::editReal(field, value, 1);
  std::string_view text(field.data(), field.size());
  // Asterisks mark a value too wide for the eight columns. It is then written as the shortest text
  // that reads back as the same float, so not always with one decimal.
  if (text.find('*') == std::string_view::npos) return trimmedWithZero(text);
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

std::string classLabel(const wfdist::WindRequest& request, std::int32_t k, const SpeedUnit& unit) {
  const std::int32_t n = request.classCount;
  if (n <= 1) return "all";
  if (k == 1) return "<" + speedText(request.limits.limit(1), unit);
  // The last class: its lower bound, as the report prints it after "> OR =".
  if (k == n) return ">=" + speedText(request.limits.limit(n), unit);
  const float lower = request.limits.limit(k - 1);
  const float upper = request.limits.limit(k);
  // Limits need not ascend. With 5.0 followed by 3.0 a range would be empty or reversed, so the
  // label names the upper limit alone, "<3.0".
  if (lower < upper) return speedText(lower, unit) + "-" + speedText(upper, unit);
  return "<" + speedText(upper, unit);
}

std::string_view titleOf(const wfdist::WindRequest& request) {
  // Nothing is copied: the result holds only as long as the request's title does.
  std::string_view title(request.title.data(), request.title.size());
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  return title;
}

std::string hoursText(const HourRange& hours) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%02d-%02d", hours.first, hours.last);
  return buffer.data();
}

std::string monthWindowText(const wfdist::WindRequest& request) {
  // The months stand in the order given, so a window from 12 to 2 reads DEC-FEB.
  std::string text(monthNameOf(request.firstMonth));
  text += '-';
  text += monthNameOf(request.lastMonth);
  return text;
}

std::string periodText(const wfdist::WindRequest& request, const RoseSetting& setting) {
  std::string text = monthWindowText(request) + " " + std::to_string(setting.year);
  if (setting.hours) text += " HOURS " + hoursText(*setting.hours);
  return text;
}

// The year comes from the caller, since the card's own has two digits. The month is printed as a
// number, day and hour from their raw columns.
std::string cardDateText(const CardPlace& place, std::int32_t fullYear) {
  std::array<char, 16> month{};
  std::snprintf(month.data(), month.size(), "%02d", place.month);
  return std::to_string(fullYear) + "-" + month.data() + "-" + twoColumns(place.day) + " hour " +
         twoColumns(place.hour);
}

std::string cardPlaceText(const CardPlace& place, std::int32_t fullYear) {
  return "station " + stationText(place.station) + ", " + cardDateText(place, fullYear) +
         ", line " + std::to_string(place.line);
}

}  // namespace windrose
