// The count of hours into a table: each hour of the inputs, chosen by the
// selection, is exactly one of directional, calm, variable, missing and
// inconsistent. Directional hours are kept by whole degree and speed class
// until the end, when they go into sectors: by the ten-degree rule when
// every direction counted is a multiple of ten, else by the sector edges.
// Memory does not grow with the number of hours.
//
// With keepSample the directional and variable hours are kept by their
// exact wind instead (speeds numbered as they are first met), and go into
// classes at the end: the same table, and beside it each panel's sample.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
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
  Tally(const TableShape& shape, const TableSelection& selection, bool keepSample = false);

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
  // With keepSample a speed not met before is numbered here.
  WindCount windCountOf(const WindHour& hour);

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
  // With keepSample, after the counters above, a block of counters for
  // each speed numbered: by whole degree 0 to 360, then the variable hours.
  static constexpr std::size_t kSampleBlock = kDegreeCounters + 1;
  std::size_t fixedCounters() const { return inconsistentCounter() + 1; }
  std::size_t counterCount() const { return fixedCounters() + sampleSpeeds_.size() * kSampleBlock; }
  // The number of the speed, numbered when first met.
  std::size_t speedNumber(const Speed& speed);
  // An accumulator with a counter for every speed numbered so far.
  static void grow(Accumulator& a, std::size_t counters) {
    if (a.counts.size() < counters) a.counts.resize(counters, 0);
  }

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
  // (cached: the table of the speed's scale, or null).
  struct CachedSpeeds;
  std::size_t classOf(const Speed& speed, const CachedSpeeds* cached) const;
  bool belowCalm(const Speed& speed, const CachedSpeeds* cached) const;
  std::size_t classOf(const Speed& speed) const { return classOf(speed, cachedFor(speed)); }
  Accumulator newAccumulator() const;
  PanelCounts countsOf(const Accumulator& a, DirectionResolution resolution) const;
  // The sample of an accumulator (the numbers of the speeds given in the
  // order of the speeds), and its exact winds put into classes.
  WindSample sampleOf(const Accumulator& a, const std::vector<std::size_t>& bySpeed) const;
  Accumulator classified(const Accumulator& a) const;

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
  // What the selection makes of the hours of one month, the choice of an
  // hour not depending on its day: the year the hours count in, and bit h
  // set when hour h (0 to 24) is chosen. Worked out when the month changes.
  // Without keepSample it also keeps the counters of each hour's panel once
  // found: they never grow then, and stay where they are when years_ moves
  // its panels.
  struct SelectedMonth {
    bool known = false;
    std::int32_t year = 0, month = 0, climateYear = 0;
    std::uint32_t selected = 0;
    std::array<std::int64_t*, Selection::kLastHour + 1> counts{};
  };
  void selectMonth(const HourTime& time);
  SelectedMonth selectedMonth_;
  std::optional<std::int32_t> notedYear_;  // the climate year noted last
  bool keepSample_ = false;
  // The speeds numbered, and the numbers of whole knots and tenths of m/s
  // (cards, records and ISD) looked up directly; other speeds by value.
  std::vector<Speed> sampleSpeeds_;
  std::vector<std::int32_t> knotNumbers_, tenthNumbers_;
  std::map<std::tuple<int, std::int64_t, std::int64_t>, std::size_t> otherNumbers_;
};

}  // namespace windclim
