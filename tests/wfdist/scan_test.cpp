/*
 * Checks the steps that turn one card's wind into counts: knots become metres per second, the
 * speed picks a class, the direction picks a row, and the tally raises the matching cell. Requests
 * are built by a helper that adjusts the limits as the reader does, so classes are judged against
 * the limits a real run would use. The later tests put the steps together, first with a new tally
 * for each card and then with one tally shared by a stream of cards.
 */
#include "wfdist/scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace {

using wfdist::CardOutcome;
using wfdist::CardWind;
using wfdist::WindRequest;
using wfdist::WindTally;

// Comparing bit patterns allows no tolerance and tells 0.0 from -0.0, which a float comparison
// would treat as equal.
std::uint32_t bitsOf(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

// A request for N classes with the typed limits, adjusted as after reading.
WindRequest requestFor(std::int32_t classCount, std::initializer_list<float> typed) {
  WindRequest request;
  request.classCount = classCount;
  std::int32_t k = 1;
  for (const float limit : typed) request.limits.limit(k++) = limit;
  // This has to come after the count and the limits are set, since it uses the count to choose
  // which limit to overwrite.
  wfdist::adjustClassLimits(request);
  return request;
}

TEST(KnotsToMps, HasTheSinglePrecisionBitPattern) {
  EXPECT_EQ(bitsOf(wfdist::KNOTS_TO_MPS), 0x3F03B257u);
}

// The row for 1 knot ties the constant to 0.51444f, and the row for -5 shows that the sign is
// kept.
TEST(KnotsToMps, ProductsAreRoundedToSinglePrecision) {
  const struct {
    std::int32_t knots;
    float mps;
  } cases[] = {
      {10, 5.1444001f}, {99, 50.929562f}, {12, 6.1732798f}, {5, 2.5722001f},
      {9, 4.6299601f},  {1, 0.51444f},    {0, 0.0f},        {-5, -2.5722001f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bitsOf(wfdist::speedMpsOf(c.knots)), bitsOf(c.mps)) << c.knots << " knots";
  }
  // Formed in single precision: not the double product rounded from 0.51444.
  EXPECT_EQ(bitsOf(wfdist::speedMpsOf(99)), bitsOf(99.0f * std::bit_cast<float>(0x3F03B257u)));
}

struct ClassCase {
  std::int32_t classCount;
  std::initializer_list<float> limits;
  float speedMps;
  std::int32_t expected;
};

// The class is the first one whose limit is above the speed, or the last class if there is none.
// With limits 1, 9, 3 and four classes, 4.0 is not below 1 but is below 9, so it lands in class 2
// and the 3 is not reached.
TEST(SpeedClassOf, TableOfSpeedsAndLimits) {
  const ClassCase cases[] = {
      // One class takes every speed.
      {1, {}, 0.0f, 1},
      {1, {2.0f}, 50.0f, 1},
      {1, {2.0f}, -3.0f, 1},
      // Three classes below 3.0, from 3.0 below 5.0, and 5.0 or more.
      {3, {3.0f, 5.0f}, 2.5722001f, 1},
      {3, {3.0f, 5.0f}, 4.6299601f, 2},
      {3, {3.0f, 5.0f}, 5.1444001f, 3},
      // A speed equal to a limit goes into the class above it.
      {3, {3.0f, 5.0f}, 3.0f, 2},
      {3, {3.0f, 5.0f}, 5.0f, 3},
      {2, {2.0f}, 2.0f, 2},
      {2, {2.0f}, 1.9999999f, 1},
      // The typed third limit has no effect: limit 3 becomes limit 2.
      {3, {2.0f, 5.0f, 9.0f}, 7.0f, 3},
      // Limits out of order: the first limit above the speed decides.
      {3, {5.0f, 3.0f}, 4.0f, 1},
      {3, {5.0f, 3.0f}, 6.0f, 3},
      {4, {1.0f, 9.0f, 3.0f}, 4.0f, 2},
      // A negative speed is in class 1 when limit 1 is above it.
      {3, {0.0f, 5.0f}, -2.5722001f, 1},
      {3, {-5.0f, 5.0f}, -2.5722001f, 2},
      // Six classes with the worked limits.
      {6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f}, 1.0288800f, 1},
      {6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f}, 1.5433201f, 2},
      {6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f}, 6.1732798f, 4},
      {6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f}, 10.8f, 6},
      {6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f}, 10.79f, 5},
      {6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f}, 50.929562f, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wfdist::speedClassOf(c.speedMps, requestFor(c.classCount, c.limits)), c.expected)
        << "N=" << c.classCount << " speed " << c.speedMps;
  }
}

TEST(SpeedClassOf, KnotsAtTheWorkedLimits) {
  // 3 knots is 1.5433199 m/s, just above 1.5; 6 knots 3.0866399, below 3.1.
  const WindRequest request = requestFor(6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f});
  // The index is the speed in knots. Class 4 starts at 10 knots, 5.1444 m/s against a limit of
  // 5.1, and class 5 at 16 knots, about 8.231 against 8.2.
  const std::int32_t expected[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5};
  for (std::int32_t knots = 0; knots <= 20; ++knots) {
    EXPECT_EQ(wfdist::speedClassOf(wfdist::speedMpsOf(knots), request),
              expected[static_cast<std::size_t>(knots)])
        << knots << " knots";
  }
  // 21 knots is about 10.803 m/s, just past the last limit of 10.8.
  EXPECT_EQ(wfdist::speedClassOf(wfdist::speedMpsOf(21), request), 6);
}

// With N classes, limit N takes the value of limit N-1 and the others stay as typed. One class has
// no earlier limit to copy, so both of its typed values survive.
TEST(AdjustClassLimits, LastLimitRepeatsTheOneBefore) {
  EXPECT_EQ(requestFor(3, {2.0f, 5.0f, 9.0f}).limits.limit(3), 5.0f);
  EXPECT_EQ(requestFor(2, {2.0f, 5.0f, 9.0f}).limits.limit(2), 2.0f);
  EXPECT_EQ(requestFor(2, {2.0f, 5.0f, 9.0f}).limits.limit(3), 9.0f);  // untouched, unused
  EXPECT_EQ(requestFor(5, {1, 2, 3, 4, 5}).limits.limit(5), 4.0f);
  const WindRequest six = requestFor(6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f});
  EXPECT_EQ(six.limits.limit(5), 10.8f);
  EXPECT_EQ(six.limits.limit(6), 10.8f);
  const WindRequest one = requestFor(1, {7.0f, 8.0f});
  EXPECT_EQ(one.limits.limit(1), 7.0f);
  EXPECT_EQ(one.limits.limit(2), 8.0f);
}

TEST(DirectionCodes, RowRHoldsCodeRMinusOne) {
  for (std::size_t r = 1; r <= wfdist::DirectionCodes.size(); ++r) {
    EXPECT_EQ(wfdist::DirectionCodes[r - 1], static_cast<std::int32_t>(r - 1));
  }
  // The loop above follows whatever size the table has, so the length needs its own check.
  EXPECT_EQ(wfdist::DirectionCodes.size(), 37u);
}

TEST(DirectionRowOf, CodesZeroToThirtySixHaveRows) {
  for (std::int32_t d = -100; d <= 100; ++d) {
    const std::optional<std::int32_t> row = wfdist::directionRowOf(d);
    if (d >= 0 && d <= 36) {
      // An empty optional must not be dereferenced, so the test stops here if the row is missing.
      ASSERT_TRUE(row.has_value()) << d;
      EXPECT_EQ(*row, d + 1);
    } else {
      EXPECT_FALSE(row.has_value()) << d;
    }
  }
  EXPECT_FALSE(wfdist::directionRowOf(INT32_MIN).has_value());
  // Adding 1 to this code would overflow, so it must be turned down before a row is worked out.
  EXPECT_FALSE(wfdist::directionRowOf(INT32_MAX).has_value());
}

// Every combination of speed and direction signs, for one card of the window.
TEST(TallyCard, OutcomeOfEverySpeedAndDirection) {
  // A zero speed with a positive direction, or a positive speed with direction 0, is inconsistent.
  // A negative speed with direction 0 is not: it goes into row 1.
  const struct {
    std::int32_t speed;
    std::int32_t direction;
    CardOutcome outcome;
    std::optional<std::int32_t> row;  // the cell that rises, in class `speedClass`
  } cases[] = {
      {0, 0, CardOutcome::Calm, std::nullopt},
      {0, 5, CardOutcome::Inconsistent, std::nullopt},
      {0, 99, CardOutcome::Inconsistent, std::nullopt},
      {0, -3, CardOutcome::NoCategory, std::nullopt},
      {5, 0, CardOutcome::Inconsistent, std::nullopt},
      {12, 27, CardOutcome::Tallied, 28},
      {12, 1, CardOutcome::Tallied, 2},
      {12, 36, CardOutcome::Tallied, 37},
      {8, 99, CardOutcome::NoCategory, std::nullopt},
      {8, 37, CardOutcome::NoCategory, std::nullopt},
      {8, -1, CardOutcome::NoCategory, std::nullopt},
      {-5, 0, CardOutcome::Tallied, 1},
      {-5, 18, CardOutcome::Tallied, 19},
      {-5, -2, CardOutcome::NoCategory, std::nullopt},
      {-5, 40, CardOutcome::NoCategory, std::nullopt},
  };
  const WindRequest request = requestFor(6, {1.5f, 3.1f, 5.1f, 8.2f, 10.8f});
  for (const auto& c : cases) {
    // A new tally for each case means every count below can be only 0 or 1.
    WindTally tally;
    CardWind card;
    card.windSpeed = c.speed;
    card.windDirection = c.direction;
    EXPECT_EQ(wfdist::tallyCard(tally, request, card), c.outcome)
        << "speed " << c.speed << " direction " << c.direction;
    EXPECT_EQ(tally.recordCount, 1);
    EXPECT_EQ(tally.calmCount, c.outcome == CardOutcome::Calm ? 1 : 0);
    // An inconsistent card counts as a record but not as an observation, while one without a
    // category counts as both.
    EXPECT_EQ(tally.observationCount, c.outcome == CardOutcome::Inconsistent ? 0 : 1);
    const std::int32_t speedClass = wfdist::speedClassOf(wfdist::speedMpsOf(c.speed), request);
    std::int32_t cellsSet = 0;
    for (std::int32_t r = 1; r <= 37; ++r) {
      for (std::int32_t k = 1; k <= 6; ++k) {
        const std::int32_t value = tally.jointCounts.at(r, k);
        cellsSet += value;
        if (value != 0) {
          // An empty optional equals no row number, so a cell raised by a card that should raise
          // none fails here.
          EXPECT_EQ(c.row, r);
          EXPECT_EQ(k, speedClass);
        }
      }
    }
    // The loop judges only cells that are not zero, so a missing increment shows up here alone.
    // The sum also catches a cell raised twice.
    EXPECT_EQ(cellsSet, c.row.has_value() ? 1 : 0);
  }
}

TEST(TallyCard, TotalsOfAStreamOfCards) {
  const WindRequest request = requestFor(3, {3.0f, 5.0f});
  WindTally tally;
  // Each pair is speed, then direction. Direction 9 belongs to row 10, where 5, 9 and 10 knots
  // fall into classes 1, 2 and 3.
  const std::int32_t cards[][2] = {{0, 0}, {5, 9}, {9, 9}, {10, 9}, {10, 9}, {0, 0}, {8, 99}};
  for (const auto& c : cards) {
    CardWind card;
    card.windSpeed = c[0];
    card.windDirection = c[1];
    wfdist::tallyCard(tally, request, card);
  }
  EXPECT_EQ(tally.recordCount, 7);
  // None of the cards is inconsistent, so all seven are observations: two calms, four in row 10
  // and one with direction 99, which has no row.
  EXPECT_EQ(tally.observationCount, 7);
  EXPECT_EQ(tally.calmCount, 2);
  EXPECT_EQ(tally.jointCounts.at(10, 1), 1);
  EXPECT_EQ(tally.jointCounts.at(10, 2), 1);
  EXPECT_EQ(tally.jointCounts.at(10, 3), 2);
  const auto row = tally.jointCounts.row(10);
  // Classes 1 to 3 already account for these four, so the sum shows that nothing spilled into
  // classes 4 to 6.
  EXPECT_EQ(row[0] + row[1] + row[2] + row[3] + row[4] + row[5], 4);
}

}  // namespace
