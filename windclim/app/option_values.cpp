/*
 * Reads a text as a whole number and refuses one outside low to high, both ends allowed, with a
 * UsageError naming the option.
 */
#include "windclim/app/option_values.h"

namespace windclim {

std::int32_t numberOf(const std::string& option, const std::string& text, std::int32_t low,
                      std::int32_t high) {
  const auto value = windrose::wholeNumber(text);
  if (!value || *value < low || *value > high) {
    throw UsageError{option + " " + text + ": expected a number of " + std::to_string(low) +
                     " to " + std::to_string(high)};
  }
  return *value;
}

}  // namespace windclim
