// A finished table: what `windclim table` prints and what its JSON carries,
// and what `merge` adds up. Counts of directional hours are whole eighths of
// an hour (a ten-degree code split between two sectors); the other counts
// are whole hours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windclim/tally/panels.h"
#include "windclim/tally/sectors.h"
#include "windclim/tally/selection.h"
#include "windclim/tally/speed.h"
#include "windclim/tally/speed_classes.h"
#include "windclim/tally/wind_hour.h"
#include "windclim/tally/wind_sample.h"

namespace windclim {

// The resolution of the directions counted (sectors.h), by name.
std::string_view nameOf(DirectionResolution resolution);
std::optional<DirectionResolution> directionResolutionNamed(std::string_view name);
// The resolution of two tables added together.
DirectionResolution combined(DirectionResolution a, DirectionResolution b);

// What a table is made with: the choices every table of a merge must share.
struct TableShape {
  std::int32_t sectors = 16;
  Split split = Split::Proportional;
  SpeedUnit units = SpeedUnit::MetresPerSecond;
  SpeedClasses classes{{}};
  PanelBy by = PanelBy::None;
  // The counts are relative frequencies, not hours: a table read from a
  // sector-wise frequency file (tab_file_reader.h).
  bool relative = false;
};

// The choice of hours, which a merge keeps when every table has the same.
struct TableSelection {
  Selection hours;
  std::optional<Speed> calmBelow;  // in the table's units
  std::optional<std::int32_t> station;
  bool operator==(const TableSelection& other) const;
};

struct PanelCounts {
  std::string key;
  std::vector<std::int64_t> eighths;  // sector-major: sector s, class k at s * classes + k
  std::int64_t calm = 0;
  std::int64_t variable = 0;
  std::vector<std::int64_t> variableByClass;
  std::int64_t missing = 0;
  std::int64_t inconsistent = 0;

  // The directional hours (their eighths add to whole hours).
  std::int64_t directionalEighths() const;
  std::int64_t usableEighths() const { return directionalEighths() + (calm + variable) * kEighths; }
  std::int64_t hoursEighths() const {
    return usableEighths() + (missing + inconsistent) * kEighths;
  }
};

struct WindTable {
  TableShape shape;
  std::optional<TableSelection> selection;  // none: the tables merged differ
  std::vector<std::int32_t> stations;       // ascending
  std::vector<std::string> sources;
  std::optional<HourTime> firstHour, lastHour;
  DirectionResolution resolution = DirectionResolution::TenDegreeCodes;
  std::optional<Speed> maxSpeed;
  std::vector<PanelCounts> panels;
  // One a panel, in the order of panels, when the hours were counted from
  // observations with their sample kept (Tally's keepSample); else empty.
  std::vector<WindSample> samples;
};

// "1988-02-27T00".
std::string hourText(const HourTime& time);

}  // namespace windclim
