// The usable hours of a panel by their exact wind, for the answers that
// need each hour's own speed and direction (runway coverage, Weibull fits,
// percentiles): the directional hours by whole degree and exact speed, the
// variable hours by exact speed. The calm hours are the panel's calm count.
// A sample is kept only when counting observations (cards, records and
// observation files); a table read back has none, and neither has a table
// to which one was added. Memory grows with the number of distinct winds,
// not with the number of hours.
#pragma once

#include <cstdint>
#include <vector>

#include "windclim/tally/speed.h"

namespace windclim {

struct SampleWind {
  // 1 to 360 (north is 360) of a directional hour, 0 of a variable hour.
  // Ten-degree codes are ten times the code.
  std::int32_t degrees = 0;
  Speed speed;  // in the source's own unit and resolution
  std::int64_t hours = 0;
};

struct WindSample {
  // Ascending by degrees (variable first), then by speed; no two alike.
  std::vector<SampleWind> winds;
};

}  // namespace windclim
