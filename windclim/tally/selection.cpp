/*
 * Reads the year, month and hour windows from text and writes a window back as text. The three
 * parsers share one helper, which reads plain digits on both sides of a dash and holds both values
 * to one range.
 */
#include "windclim/tally/selection.h"

#include <cstdio>

namespace windclim {
namespace {

// Between `fewest` and `most` digits.
std::optional<std::int32_t> digitsOf(std::string_view text, std::size_t fewest, std::size_t most) {
  if (text.size() < fewest || text.size() > most) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<Window> windowOf(std::string_view text, std::size_t fewest, std::size_t most,
                               std::int32_t low, std::int32_t high) {
  // Without a dash both halves are the whole text, so "2020" gives 2020 to 2020. A second dash
  // falls into the last half and is refused as a non-digit.
  const std::size_t dash = text.find('-');
  const auto first = digitsOf(text.substr(0, dash), fewest, most);
  const auto last =
      dash == std::string_view::npos ? first : digitsOf(text.substr(dash + 1), fewest, most);
  if (!first || !last || *first < low || *first > high || *last < low || *last > high) {
    return std::nullopt;
  }
  return Window{*first, *last};
}

}  // namespace

std::optional<Window> parseYears(std::string_view text) {
  const auto years = windowOf(text, 4, 4, 0, 9999);
  // Years do not form a cycle, so "2024-2015" is refused here, while "12-02" is a valid month
  // window.
  if (years && years->wraps()) return std::nullopt;
  return years;
}

std::optional<Window> parseMonths(std::string_view text) {
  return windowOf(text, 1, 2, 1, 12);
}

std::optional<Window> parseHours(std::string_view text) {
  return windowOf(text, 1, 2, 0, 23);
}

std::string windowText(const Window& window, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d-%0*d", digits, window.first, digits, window.last);
  return text;
}

}  // namespace windclim
