// Times of a generic CSV under a strftime-style format: %Y (four digits),
// %m, %d, %H, %M, %S (one or two digits) and %%; any other character
// stands for itself. Without a format, ISO 8601: %Y-%m-%dT%H:%M with an
// optional :%S, a blank allowed for the T.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "obsimport/report/civil_time.h"

namespace obsimport {

// What makes a format unusable: a conversion other than those above, one
// given twice, or the year, month, day or hour left out (a record is of one
// hour of one day). Nothing when it is usable; the empty format is ISO.
std::optional<std::string> timeFormatProblem(std::string_view format);

// The time the text gives under the format (the whole text, blanks around
// it allowed); nothing when it does not match or is not a valid time.
std::optional<CivilTime> parseTime(std::string_view format, std::string_view text);

}  // namespace obsimport
