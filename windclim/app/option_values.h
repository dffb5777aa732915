// The values of windclim's options read and checked: a usage error names
// the option, the value given and what was expected.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "windclim/tally/text_list.h"

namespace windclim {

// Thrown while the command line is checked; the run ends with status 2.
struct UsageError {
  std::string message;
};

template <class T>
T oneOf(const std::string& option, const std::string& text,
        std::initializer_list<std::pair<const char*, T>> choices) {
  std::string names;
  for (const auto& [name, value] : choices) {
    if (text == name) return value;
    appendItem(names, name, ", ");
  }
  throw UsageError{option + " " + text + ": expected one of " + names};
}

// A whole number of low to high.
std::int32_t numberOf(const std::string& option, const std::string& text, std::int32_t low,
                      std::int32_t high);

}  // namespace windclim
