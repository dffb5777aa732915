// Times of a generic CSV under a strftime-style format: %Y (four digits),
// %m, %d, %H, %M, %S (one or two digits) and %%; any other character
// stands for itself. Without a format, ISO 8601: %Y-%m-%dT%H:%M with an
// optional :%S, a blank allowed for the T.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "obsimport/civil_time.h"

namespace obsimport {

// Whether the format uses only the conversions above; empty format is ISO.
bool isUsableTimeFormat(std::string_view format);

// The time the text gives under the format (the whole text, blanks around
// it allowed); nothing when it does not match or is not a valid time.
std::optional<CivilTime> parseTime(std::string_view format, std::string_view text);

}  // namespace obsimport
