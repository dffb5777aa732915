// The answer of `windclim weibull`: per panel, the Weibull fit of each
// sector's directional hours and of all of them with the variable hours,
// calms left out (their share reported beside), with the observed mean
// speed, the power density, the frequency and the hours fitted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windclim/answers/answer_panel.h"
#include "windclim/answers/weibull_fit.h"
#include "windclim/answers/wind_points.h"

namespace windclim {

// A fit needs this many hours.
inline constexpr std::int64_t kFewestWeibullHours = 10;

enum class FitState { Fitted, TooFewHours, NoFit };

struct WeibullRow {
  std::string sector;  // the sector's name, or "all"
  std::int64_t eighths = 0;
  std::optional<double> frequency;  // percent of the usable hours (none without them)
  FitState state = FitState::TooFewHours;
  std::optional<WeibullFit> fit;
  // Observed, over the hours fitted (none without hours): m/s, W/m2.
  std::optional<double> meanSpeed, powerDensity;
};

struct WeibullPanel : AnswerPanel {
  std::vector<WeibullRow> sectors;
  WeibullRow all;
};

struct WeibullAnswer {
  WindsFrom from = WindsFrom::Sample;
  std::vector<WeibullPanel> panels;
};

WeibullRow weibullRowOf(std::string sector, const std::vector<WindPoint>& points,
                        std::int64_t usableEighths);
WeibullAnswer weibullOf(const WindTable& table);

}  // namespace windclim
