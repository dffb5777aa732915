#include "windclim/app/option_values.h"

#include <charconv>

namespace windclim {

std::int32_t numberOf(const std::string& option, const std::string& text, std::int32_t low,
                      std::int32_t high) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || value < low ||
      value > high) {
    throw UsageError{option + " " + text + ": expected a number of " + std::to_string(low) +
                     " to " + std::to_string(high)};
  }
  return value;
}

}  // namespace windclim
