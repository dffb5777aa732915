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

class Tally {
 public:
  Tally(const TableShape& shape, const TableSelection& selection);

  void add(const WindHour& hour);
  void addSource(std::string name) { sources_.push_back(std::move(name)); }
  WindTable finish() const;

 private:
  struct Accumulator {
    std::vector<std::int64_t> byDegree;  // 361 degrees, class-minor
    std::vector<std::int64_t> variableByClass;
    std::int64_t calm = 0, variable = 0, missing = 0, inconsistent = 0;
  };
  Accumulator& accumulatorOf(const WindHour& hour, std::int32_t climateYear);
  // The class of a speed, and whether it is below --calm-below: looked up
  // for whole knots below kCachedKnots (cards and records), from a table
  // filled by the exact rule itself.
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
  static constexpr std::int64_t kCachedKnots = 256;
  std::vector<std::uint8_t> knotClass_, knotBelowCalm_;
};

}  // namespace windclim
