/*
 * Sorts a card, or several of the same wind, into a calm, an inconsistent card, a cell of the
 * joint counts or an observation without a row, updating the shared WindTally on the way.
 */
#include "wfdist/tally.h"

namespace wfdist {

std::int32_t speedClassOf(float speedMps, const WindRequest& request) {
  const std::int32_t n = request.classCount;
  // With N = 3 and limits 3.0 and 6.0, 6 knots is about 3.09 m/s: not below 3.0 but below 6.0, so
  // class 2.
  for (std::int32_t k = 1; k < n; ++k) {
    if (request.limits.limit(k) > speedMps) return k;
  }
  return n < 1 ? 1 : n;
}

std::optional<std::int32_t> directionRowOf(std::int32_t windDirection) {
  for (std::size_t r = 0; r < DirectionCodes.size(); ++r) {
    if (DirectionCodes[r] == windDirection) return static_cast<std::int32_t>(r + 1);
  }
  return std::nullopt;
}

CardOutcome tallyCard(WindTally& tally, const WindRequest& request, const CardWind& card,
                      std::int32_t cards) {
  tally.recordCount += cards;
  // The class is worked out for every card of the window; a calm's is unused.
  const std::int32_t speedClass = speedClassOf(speedMpsOf(card.windSpeed), request);
  const std::int32_t speed = card.windSpeed;
  const std::int32_t direction = card.windDirection;
  if (speed == 0 && direction == 0) {
    tally.calmCount += cards;
    tally.observationCount += cards;
    return CardOutcome::Calm;
  }
  if (isInconsistentWind(direction, speed)) {
    return CardOutcome::Inconsistent;
  }
  tally.observationCount += cards;
  if (const auto row = directionRowOf(direction)) {
    tally.jointCounts.at(*row, speedClass) += cards;
    return CardOutcome::Tallied;
  }
  // Direction 40 at speed 10 ends here: it raises observationCount but no cell, so the printed
  // frequencies then sum to less than 1.
  return CardOutcome::NoCategory;
}

}  // namespace wfdist
