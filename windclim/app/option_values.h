// The values of windclim's options read and checked, as windrose's are: a
// usage error names the option, the value given and what was expected.
#pragma once

#include <cstdint>
#include <string>

#include "windrose/option_values.h"

namespace windclim {

// Thrown while the command line is checked; the run ends with status 2.
using windrose::UsageError;
// The value of the one name in a list of choices that a text is.
using windrose::oneOf;

// A whole number of low to high.
std::int32_t numberOf(const std::string& option, const std::string& text, std::int32_t low,
                      std::int32_t high);

}  // namespace windclim
