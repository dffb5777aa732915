// The tally of a scan's cards: each card of the month window counted by
// its direction row and speed class, calms and observations beside, and
// the cards whose direction and speed disagree about a calm, which stop
// the run. The general scan tallies card by card and the fast scan's
// histogram folds its counts in through the same tallyCard; it knows
// nothing of the report that is printed from it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "wfdist/request.h"

namespace wfdist {

// Knots to metres per second, 0.51444 held in single precision.
inline constexpr float KNOTS_TO_MPS = std::bit_cast<float>(std::uint32_t{0x3F03B257u});

inline constexpr std::size_t kDirectionRows = 37;

// Row r (1 to 37) of the direction tables carries the direction code r-1,
// in tens of degrees: 0, 1, ..., 36.
inline constexpr std::array<std::int32_t, kDirectionRows> DirectionCodes = [] {
  std::array<std::int32_t, kDirectionRows> codes{};
  for (std::size_t r = 0; r < kDirectionRows; ++r) codes[r] = static_cast<std::int32_t>(r);
  return codes;
}();

// Observations by direction row (1 to 37) and speed class (1 to 6).
class JointCounts {
 public:
  std::int32_t& at(std::int32_t row, std::int32_t speedClass) {
    return cells_[index(row)][index(speedClass)];
  }
  std::int32_t at(std::int32_t row, std::int32_t speedClass) const {
    return cells_[index(row)][index(speedClass)];
  }
  // The counts of one row, classes 1 to 6 in order.
  std::span<const std::int32_t, kMaxClassCount> row(std::int32_t row) const {
    return cells_[index(row)];
  }

 private:
  static std::size_t index(std::int32_t oneBased) { return static_cast<std::size_t>(oneBased - 1); }
  std::array<std::array<std::int32_t, kMaxClassCount>, kDirectionRows> cells_{};
};

// The tallies of one scan, all zero at the start.
struct WindTally {
  JointCounts jointCounts;
  std::int32_t calmCount = 0;         // calms (speed 0, direction 0) in the window
  std::int32_t observationCount = 0;  // window cards that passed the direction and speed test
  std::int32_t recordCount = 0;       // window cards, counted before that test
};

// The five fields a card is read for; every other column is ignored.
struct CardWind {
  std::int32_t station = 0;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t windDirection = 0;  // tens of degrees
  std::int32_t windSpeed = 0;      // knots
};

// The speed in knots in metres per second, a single-precision product.
inline float speedMpsOf(std::int32_t windSpeed) {
  return static_cast<float>(windSpeed) * KNOTS_TO_MPS;
}

// The speed class, 1 to N, of a speed in metres per second: the first class
// k below N whose limit is greater than the speed, else N. A speed equal to
// a limit goes into the class above it.
std::int32_t speedClassOf(float speedMps, const WindRequest& request);

// The row of the direction tables (1 to 37) whose code equals the direction,
// or none for a direction outside 0 to 36.
std::optional<std::int32_t> directionRowOf(std::int32_t windDirection);

// Whether a card's direction and speed disagree about a calm: one of them
// is 0 and the other above 0. The run stops on such a card.
constexpr bool isInconsistentWind(std::int32_t windDirection, std::int32_t windSpeed) {
  return (windSpeed == 0 && windDirection > 0) || (windSpeed > 0 && windDirection == 0);
}

enum class CardOutcome {
  Calm,          // speed 0, direction 0
  Tallied,       // added to a cell of JointCounts
  NoCategory,    // counted as an observation, but its direction has no row
  Inconsistent,  // one of speed and direction is 0 and the other above 0
};

// Tallies one card of the month window, or `cards` cards of the same wind
// at once. An inconsistent card has been counted as a record and nothing
// else; the run stops on it.
CardOutcome tallyCard(WindTally& tally, const WindRequest& request, const CardWind& card,
                      std::int32_t cards = 1);

}  // namespace wfdist
