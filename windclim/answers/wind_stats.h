// The answer of `windclim stats`: per panel the shares of calm and variable
// hours (of the usable hours) and of missing hours (of the hours selected),
// and per sector and for the whole panel the mean and percentile speeds
// (over the usable hours, calms as 0, for the whole panel) and the
// resultant wind of the directional hours.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windclim/answers/answer_panel.h"
#include "windclim/answers/resultant_wind.h"
#include "windclim/answers/speed_percentiles.h"
#include "windclim/answers/wind_points.h"

namespace windclim {

struct StatsRow {
  std::string sector;  // the sector's name, or "all"
  std::int64_t eighths = 0;
  std::optional<double> percent;  // of the usable hours (none without them)
  // In m/s; none without hours.
  std::optional<double> mean;
  std::optional<Percentiles> percentiles;
  // None without directional hours.
  std::optional<ResultantWind> resultant;
};

struct StatsPanel : AnswerPanel {
  std::int64_t hoursEighths = 0;
  std::int64_t variable = 0, missing = 0;
  std::vector<StatsRow> sectors;
  StatsRow all;
};

struct StatsAnswer {
  WindsFrom from = WindsFrom::Sample;
  std::vector<StatsPanel> panels;
};

StatsAnswer statsOf(const WindTable& table);

}  // namespace windclim
