// The fast scan of plain cards: a run of complete card lines is checked
// column by column with wide compares and counted into a histogram of
// direction code by speed, which is folded into the tally at the end of the
// scan. It takes a card only when the general read and tally are known to
// give the same result; every other card is left for them, at that card.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recio/card.h"
#include "recio/column_plan.h"
#include "recio/simd.h"
#include "wfdist/month_window.h"
#include "wfdist/tally.h"

namespace wfdist {

// Columns 1-9 and 39-42 are integer fields; the card's data must hold no
// line end before column 42. Derived from the read format itself.
inline constexpr recio::ColumnPlan kCardPlan = recio::planOf(recio::kCardReadFormat);
static_assert(kCardPlan.integerCount == 5 && kCardPlan.textCount == 0);
static_assert(kCardPlan.integer(2).width == 2 && kCardPlan.integer(3).width == 2 &&
                  kCardPlan.integer(4).width == 2,
              "month, direction and speed are two digits each: 100 codes each");
// The wide compares look at columns 1-48 in three 16-byte pieces and at the
// line end from the prefix on.
static_assert(kCardPlan.prefix >= 32 && kCardPlan.prefix <= 48);

// Counts of window cards by their two-digit direction and speed.
class CardHistogram {
 public:
  static constexpr std::size_t kCodes = 100;
  static constexpr std::size_t size() { return kCodes * kCodes; }
  static constexpr std::size_t indexOf(std::int32_t direction, std::int32_t speed) {
    return std::size_t(direction) * kCodes + std::size_t(speed);
  }
  void add(std::size_t index) { ++counts_[index]; }
  std::int32_t count(std::size_t index) const { return counts_[index]; }

  // Adds the counted cards to the tally through tallyCard, each wind's
  // cards at once.
  void foldInto(WindTally& tally, const WindRequest& request) const;

 private:
  std::array<std::int32_t, kCodes * kCodes> counts_{};
};

// The month window's table covers every month code of two digits.
static_assert(MonthWindow::kCodes == CardHistogram::kCodes);

// The compare kernels. Each gives the same result; the wide ones are used
// where the processor has them.
using ScanKernel = recio::simd::Kernel;
using recio::simd::bestKernel;
using recio::simd::kernelAvailable;

// Takes cards from the start of `lines` (complete lines, the last ended by
// LF) while each is a plain card (a digit in every integer column, no CR or
// LF before column 42) that lies before the window or inside it and is not
// a direction and speed pair that stops the run; the window's cards are
// counted into `histogram`. Returns the bytes of the cards taken: the card
// there, if any, is for the general read.
std::size_t scanPlainCards(std::string_view lines, const MonthWindow& window,
                           CardHistogram& histogram, ScanKernel kernel);

}  // namespace wfdist
