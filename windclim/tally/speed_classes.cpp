/*
 * Sorts speeds into classes by exact comparison with increasing limits, and reads such limits from
 * a comma-separated text. The parser enforces the order and the range that classOf relies on,
 * since the constructor takes its limits unchecked.
 */
#include "windclim/tally/speed_classes.h"

#include <algorithm>
#include <utility>

namespace windclim {

SpeedClasses::SpeedClasses(std::vector<Speed> limits) : limits_(std::move(limits)) {}

std::size_t SpeedClasses::classOf(const Speed& speed) const {
  std::size_t k = 0;
  while (k < limits_.size() && compareSpeeds(speed, limits_[k]) >= 0) ++k;
  return k;
}

bool SpeedClasses::operator==(const SpeedClasses& other) const {
  // Limits written 1.5 and 1.50 are equal, but equal speeds in different units are not.
  return std::equal(
      limits_.begin(), limits_.end(), other.limits_.begin(), other.limits_.end(),
      [](const Speed& a, const Speed& b) { return a.unit == b.unit && compareSpeeds(a, b) == 0; });
}

std::string_view defaultClassLimits(SpeedUnit unit) {
  switch (unit) {
    case SpeedUnit::Knots:
      return "4,7,11,17,22";
    case SpeedUnit::MilesPerHour:
      return "4,8,13,19,25";
    case SpeedUnit::KilometresPerHour:
      return "6,12,20,29,39";
    case SpeedUnit::MetresPerSecond:
      break;
  }
  return "1.6,3.4,5.5,8.0,10.8";
}

ParsedClasses parseClassLimits(std::string_view text, SpeedUnit unit) {
  std::vector<Speed> limits;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma this takes the rest of the text. An empty item, as after the last comma of
    // "4,7,", is refused by parseSpeed.
    const std::string_view item = text.substr(0, comma);
    const std::optional<Speed> limit = parseSpeed(item, unit);
    if (!limit) {
      return {std::nullopt, "'" + std::string(item) +
                                "' is not a speed (a decimal number, at most six decimals)"};
    }
    if (limit->count == 0) return {std::nullopt, "a limit must be above 0"};
    if (!limits.empty() && compareSpeeds(*limit, limits.back()) <= 0) {
      return {std::nullopt, "the limits must increase from left to right"};
    }
    // Tested before the limit is added, so the hundredth limit is accepted and the next one
    // refused.
    if (limits.size() == kMaxClassLimits) {
      return {std::nullopt, "at most " + std::to_string(kMaxClassLimits) + " limits"};
    }
    limits.push_back(*limit);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return {SpeedClasses(std::move(limits)), {}};
}

}  // namespace windclim
