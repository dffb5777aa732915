// The heading of the two table pages, and what the report's pages share:
// the month names and the formats given per number of speed classes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recio/format.h"
#include "wfdist/request.h"

namespace recio {
class Runtime;
}

namespace wfdist {

inline constexpr std::array<std::string_view, 12> MonthNames{
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The name of a month of the heading; "***" for a month outside 1 to 12.
std::string_view monthNameOf(std::int32_t month);

// Column 1 of every record is carriage control: "1" starts a page, a blank a
// line. Formats are given per number of classes N (index N-1) where the
// columns differ; N = 1 and N = 2 do not follow the spacing of N = 3 to 6.
using PerClassCount = std::array<recio::Format, kMaxClassCount>;

inline std::size_t classCountOf(const WindRequest& request) {
  return static_cast<std::size_t>(request.classCount);
}

inline const recio::Format& forClasses(const PerClassCount& formats, const WindRequest& request) {
  return formats[classCountOf(request) - 1];
}

// The twelve records that head both table pages.
void printPageHeading(recio::Runtime& runtime, const WindRequest& request);

}  // namespace wfdist
