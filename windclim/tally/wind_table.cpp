/*
 * Turns direction resolutions into names and back, compares the hour selections of tables, and
 * adds up or prints small pieces of them.
 */
#include "windclim/tally/wind_table.h"

#include <array>
#include <cstdio>
#include <numeric>

namespace windclim {
namespace {

// In the order of the enumerators: nameOf() and directionResolutionNamed() cast between index and
// value.
constexpr std::array<std::string_view, 3> kResolutions{"ten-degree codes", "multiples of ten",
                                                       "degrees"};

bool sameSpeed(const std::optional<Speed>& a, const std::optional<Speed>& b) {
  // Two absent speeds are alike; an absent one differs from every given one, even 0.
  if (!a || !b) return !a && !b;
  return a->unit == b->unit && compareSpeeds(*a, *b) == 0;
}

}  // namespace

std::string_view nameOf(DirectionResolution resolution) {
  return kResolutions[static_cast<std::size_t>(resolution)];
}

std::optional<DirectionResolution> directionResolutionNamed(std::string_view name) {
  for (std::size_t i = 0; i < kResolutions.size(); ++i) {
    if (kResolutions[i] == name) return static_cast<DirectionResolution>(i);
  }
  return std::nullopt;
}

DirectionResolution combined(DirectionResolution a, DirectionResolution b) {
  // The later enumerator wins: ten-degree codes added to whole degrees can only be called degrees.
  return a > b ? a : b;
}

bool TableSelection::operator==(const TableSelection& other) const {
  return hours == other.hours && sameSpeed(calmBelow, other.calmBelow) && station == other.station;
}

std::int64_t PanelCounts::directionalEighths() const {
  return std::accumulate(eighths.begin(), eighths.end(), std::int64_t{0});
}

std::string hourText(const HourTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d", time.year, time.month, time.day,
                time.hour);
  return text;
}

}  // namespace windclim
