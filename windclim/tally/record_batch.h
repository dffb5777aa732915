// The hours of many records counted at once: exactly what Tally::add of
// each hour counts, for hours whose wind is a cell of a two-digit code and
// a two-digit speed (100 x 100 cells). The wind of each cell is what the
// reader's own rule makes of the pair, counted by the tally's own rule
// (Tally::windCountOf), worked out the first time the cell is met and kept
// in the tally. The hours of a day go in after the day's start; a batch
// lives while the tally counts nothing else, and hands the first and last
// hour and the largest speed to the tally when it ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "windclim/tally/tally.h"

namespace windclim {

class RecordBatch {
 public:
  static constexpr std::size_t kCodes = 100;
  static constexpr std::size_t cellOf(std::int32_t code, std::int32_t speed) {
    return std::size_t(code) * kCodes + std::size_t(speed);
  }

  RecordBatch(Tally& tally, CellWind wind);
  ~RecordBatch();
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // The station and date of the hours that follow (the hour is not used).
  void startDay(std::int32_t station, const HourTime& date);

  // Counts hour 0 to 24 of the day, its wind the cell; false, counting
  // nothing, when the batch cannot count the wind of the cell as add()
  // would (a wind of another speed unit, a direction that is no code).
  bool add(std::int32_t hourOfDay, std::size_t cell) {
    if (!((month_.selected >> hourOfDay) & 1u)) return true;
    Cell& c = tally_.recordCells_[cell];
    if (c.state == Cell::Unknown) fill(c, cell);
    if (c.state == Cell::Declined) return false;
    if (!month_.touched) touch();
    const std::int64_t ordinal = dayOrdinal_ + hourOfDay;
    if (ordinal < firstOrdinal_) firstOrdinal_ = ordinal;
    if (ordinal > lastOrdinal_) lastOrdinal_ = ordinal;
    if (c.knots > maxKnots_) maxKnots_ = c.knots;
    ++month_.counts[std::size_t(hourOfDay)][c.counter];
    return true;
  }

  using Cell = Tally::RecordCell;

 private:
  void fill(Cell& c, std::size_t cell);
  void touch();

  // What does not change within a station's month: which hours of the day
  // the selection takes (the choice of an hour does not depend on its day)
  // and the counters of each.
  struct Month {
    bool known = false, touched = false;
    std::int32_t station = 0, year = 0, month = 0, climateYear = 0;
    HourTime date;
    std::uint32_t selected = 0;  // bit h: hour h is chosen
    std::array<std::int64_t*, Selection::kLastHour + 1> counts{};
  };

  Tally& tally_;
  CellWind wind_;
  Month month_;
  std::int64_t dayOrdinal_ = 0;
  std::int64_t firstOrdinal_ = INT64_MAX, lastOrdinal_ = INT64_MIN;
  std::int32_t maxKnots_ = -1;
};

}  // namespace windclim
