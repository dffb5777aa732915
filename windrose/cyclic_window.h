// A window of a cycle (the hours of a day, the months of a year): from
// `first` to `last` inclusive, past the end of the cycle when `first` is the
// later (hours 22-04 keep 22, 23, 0, 1, 2, 3 and 4; months 12-02 keep
// December, January and February).
#pragma once

#include <cstdint>

namespace windrose {

constexpr bool inCyclicWindow(std::int32_t first, std::int32_t last, std::int32_t value) {
  return first <= last ? value >= first && value <= last : value >= first || value <= last;
}

}  // namespace windrose
