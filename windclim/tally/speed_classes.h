// The speed classes of a table: upper limits in a unit, the last class
// open. A speed equal to a limit is in the class above it; membership is
// decided exactly from the speed as the source gives it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windclim/tally/speed.h"

namespace windclim {

// At most this many limits (101 classes), so that a table stays small and
// still holds the bins of a frequency file (tab_file_text.h) as classes.
inline constexpr std::size_t kMaxClassLimits = 100;

class SpeedClasses {
 public:
  // Limits strictly increasing and above 0, in one unit.
  explicit SpeedClasses(std::vector<Speed> limits);

  std::size_t count() const { return limits_.size() + 1; }
  const std::vector<Speed>& limits() const { return limits_; }
  // 0 to count() - 1: the number of limits at or below the speed.
  std::size_t classOf(const Speed& speed) const;

  bool operator==(const SpeedClasses& other) const;

 private:
  std::vector<Speed> limits_;
};

// The default limits in a unit: the edges of the Beaufort forces 2 to 6 as
// published for that unit (m/s 1.6,3.4,5.5,8.0,10.8; knots 4,7,11,17,22;
// mph 4,8,13,19,25; km/h 6,12,20,29,39), so that the classes are forces 0-1,
// 2, 3, 4, 5 and 6 or more.
std::string_view defaultClassLimits(SpeedUnit unit);

// "1.5,3.1,5.1" in a unit (at most kMaxClassLimits limits): the classes, or
// a message saying what is wrong.
struct ParsedClasses {
  std::optional<SpeedClasses> classes;
  std::string error;
};
ParsedClasses parseClassLimits(std::string_view text, SpeedUnit unit);

}  // namespace windclim
