// The values of the modern programs' options read and checked: a usage
// error names the option, the value given and what was expected.
#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace windrose {

// Thrown while a command line is checked; the run ends with status 2.
struct UsageError {
  std::string message;
};

// A whole number written in full ("12"), else none.
inline std::optional<std::int32_t> wholeNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The whole number that `text` is, of low to high.
inline std::int32_t numberOf(const std::string& option, const std::string& text, std::int32_t low,
                             std::int32_t high) {
  const auto value = wholeNumber(text);
  if (!value || *value < low || *value > high) {
    throw UsageError{option + " " + text + ": expected a number of " + std::to_string(low) +
                     " to " + std::to_string(high)};
  }
  return *value;
}

// The value of the one name in `choices` that `text` is.
template <class T>
T oneOf(std::string_view option, const std::string& text,
        std::initializer_list<std::pair<std::string_view, T>> choices) {
  std::string names;
  for (const auto& [name, value] : choices) {
    if (name == text) return value;
    if (!names.empty()) names += ", ";
    names += name;
  }
  throw UsageError{std::string(option) + " " + text + ": expected one of " + names};
}

}  // namespace windrose
