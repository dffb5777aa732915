// One hour's wind as an input gives it, before any choice of the run: the
// value every reader (cards, compressed records, and later the observation
// formats) hands to the tally.
#pragma once

#include <cstdint>
#include <optional>

#include "windclim/tally/speed.h"

namespace windclim {

// The calendar hour as the source dates it (the hour may be 24 where a
// source counts the hour ending).
struct HourTime {
  std::int32_t year = 0;  // four digits
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;

  // One number that sorts as the times do.
  std::int64_t ordinal() const {
    return ((std::int64_t(year) * 100 + month) * 100 + day) * 100 + hour;
  }
};

// What the source says of the wind. The run may still make a slow
// directional or variable wind a calm (--calm-below).
enum class WindKind {
  Directional,   // a direction and a speed above calm
  Calm,          // the source says calm
  Variable,      // a speed above calm, the direction variable
  Missing,       // no usable speed, or a speed with no direction that is not variable
  Inconsistent,  // cards and compressed records: one of direction and speed 0, the other not
};

struct WindHour {
  HourTime time;
  std::optional<std::int32_t> station;
  WindKind kind = WindKind::Missing;
  // Degrees clockwise from north, 1 to 360 (north is 360), of a directional wind.
  std::int32_t directionDegrees = 0;
  // The source gives directions in whole ten-degree codes (directionDegrees
  // is ten times the code).
  bool tenDegreeResolution = false;
  Speed speed;  // of a directional or variable wind
};

}  // namespace windclim
