// The count of hours into a table: each hour of the inputs, chosen by the
// selection, is exactly one of directional, calm, variable, missing and
// inconsistent. Directional hours are kept by whole degree and speed class
// until the end, when they go into sectors: by the ten-degree rule when
// every direction counted is a multiple of ten, else by the sector edges.
// Memory does not grow with the number of hours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windclim/tally/wind_hour.h"
#include "windclim/tally/wind_table.h"

namespace windclim {

class RecordBatch;

// A reader's rule for RecordBatch: the wind of a code and a speed of two
// digits each.
using CellWind = void (*)(std::int32_t code, std::int32_t speed, WindHour& hour);

class Tally {
 public:
  Tally(const TableShape& shape, const TableSelection& selection);

  void add(const WindHour& hour);
  void addSource(std::string name) { sources_.push_back(std::move(name)); }
  WindTable finish() const;

  // What the wind of an hour adds to the panel of the hour, the selection
  // and --calm-below applied: one counter (below), whether it keeps the
  // table's directions ten-degree codes and multiples of ten, and the speed
  // that may be the largest. add() counts by it, and so does RecordBatch.
  struct WindCount {
    std::size_t counter = 0;
    bool keepsCodes = true, keepsTens = true;
    std::optional<Speed> speed;
  };
  WindCount windCountOf(const WindHour& hour) const;

 private:
  friend class RecordBatch;

  // A reader's rule for RecordBatch: the wind of a code and a speed of two
  // digits each.
  using CellWind = void (*)(std::int32_t code, std::int32_t speed, WindHour& hour);
  // The counters of a panel, one array: by whole degree 0 to 360 and
  // class (class-minor), then the variable hours by class, then the calm,
  // missing and inconsistent hours.
  struct Accumulator {
    std::vector<std::int64_t> counts;
  };
  std::size_t variableCounter(std::size_t k) const { return kDegreeCounters * classes_ + k; }
  std::size_t calmCounter() const { return (kDegreeCounters + 1) * classes_; }
  std::size_t missingCounter() const { return calmCounter() + 1; }
  std::size_t inconsistentCounter() const { return calmCounter() + 2; }
  static constexpr std::size_t kDegreeCounters = 361;

  Accumulator& accumulatorOf(const HourTime& time, std::int32_t climateYear);
  // The hour counted: its year, its time and its station among those of the table.
  void noteYear(std::int32_t climateYear);
  void noteFirstAndLast(const HourTime& time, std::int64_t ordinal);
  void noteStation(std::int32_t station);
  void noteCount(const WindCount& count);

  // The cells of RecordBatch, each worked out when first met, for the rule
  // of recordCellWind_.
  struct RecordCell {
    enum State : std::uint8_t { Unknown, Counted, Declined };
    State state = Unknown;
    std::int32_t knots = -1;  // of a speed that may be the largest, else -1
    std::size_t counter = 0;
  };
  std::vector<RecordCell> recordCells_;
  CellWind recordCellWind_ = nullptr;
  // The class of a speed, and whether it is below --calm-below: looked up
  // for whole knots below 256 (cards and records) and tenths of a metre a
  // second below 100 m/s (ISD and the other observation formats), from
  // tables filled by the exact rule itself.
  std::size_t classOf(const Speed& speed) const;
  bool belowCalm(const Speed& speed) const;
  Accumulator newAccumulator() const;
  PanelCounts countsOf(const Accumulator& a, DirectionResolution resolution) const;

  TableShape shape_;
  TableSelection selection_;
  SectorLayout layout_;
  std::size_t classes_;
  std::vector<Accumulator> fixed_;  // the fixed slots of the panel kind
  std::vector<Accumulator> years_;  // by year: slot y - firstYear_
  std::int32_t firstYear_ = 0;
  std::optional<std::int32_t> lowYear_, highYear_;  // climate years of the hours counted
  std::vector<std::int32_t> stations_;
  std::vector<std::string> sources_;
  std::optional<HourTime> firstHour_, lastHour_;
  std::int64_t firstOrdinal_ = 0, lastOrdinal_ = 0;
  std::int32_t lastStation_ = -1;  // the station of the hour before, in stations_
  bool allCodes_ = true, allTens_ = true;
  std::optional<Speed> maxSpeed_;
  struct CachedSpeeds {
    SpeedUnit unit;
    std::int64_t per;
    std::vector<std::uint8_t> classOf, belowCalm;  // by count
  };
  const CachedSpeeds* cachedFor(const Speed& speed) const {
    for (const CachedSpeeds& c : cached_) {
      if (speed.unit == c.unit && speed.per == c.per && speed.count >= 0 &&
          speed.count < std::int64_t(c.classOf.size())) {
        return &c;
      }
    }
    return nullptr;
  }
  std::vector<CachedSpeeds> cached_;
};

}  // namespace windclim
