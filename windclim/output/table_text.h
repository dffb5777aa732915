// The texts of counts, frequencies, classes and sector edges that the text
// and CSV tables share.
#pragma once

#include <cstdint>
#include <string>

#include "windclim/tally/speed_classes.h"

namespace windclim {

// A count of eighths as an exact decimal: "12", "12.5", "0.375".
std::string countText(std::int64_t eighths);
// The count as a percentage of the usable hours, two decimals; empty when
// there are none.
std::string percentText(std::int64_t eighths, std::int64_t usableEighths);
// The lower limit of class k ("0" for the first), the upper ("" for the last).
std::string classFrom(const SpeedClasses& classes, std::size_t k);
std::string classTo(const SpeedClasses& classes, std::size_t k);
// "1.6-3.4", or ">=10.8" for the last.
std::string classLabel(const SpeedClasses& classes, std::size_t k);
// Degrees with at most two decimals: "348.75", "11.25", "45".
std::string degreesText(double degrees);

}  // namespace windclim
