/*
 * Builds the Weibull rows of each panel by reducing a set of weighted points to its moments and
 * fitting those, once per sector and once for all winds that are not calm.
 */
#include "windclim/answers/weibull_answer.h"

#include <utility>

#include "windclim/answers/panel_walk.h"
#include "windclim/tally/percent_of.h"

namespace windclim {

WeibullRow weibullRowOf(std::string sector, const std::vector<WindPoint>& points,
                        std::int64_t usableEighths) {
  WeibullRow row;
  row.sector = std::move(sector);
  const SpeedMoments m = momentsOf(points);
  row.eighths = m.eighths;
  row.frequency = percentOf(m.eighths, usableEighths);
  if (m.eighths > 0) {
    row.meanSpeed = m.mean;
    row.powerDensity = powerDensity(m.meanCube);
  }
  // The limit is in hours, the weight in eighths: 10 hours are 80. Frequency, mean and power
  // density are set before this return, so a row without a fit still reports them.
  if (m.eighths < kFewestWeibullHours * kEighths) {
    row.state = FitState::TooFewHours;
    return row;
  }
  row.fit = fitWeibull(m);
  row.state = row.fit ? FitState::Fitted : FitState::NoFit;
  return row;
}

WeibullAnswer weibullOf(const WindTable& table) {
  return walkPanels<WeibullAnswer>(table, [](WeibullPanel& panel, const WalkedPanel& walked) {
    for (std::int32_t s = 0; s < walked.layout.count(); ++s) {
      panel.sectors.push_back(weibullRowOf(
          walked.layout.nameOf(s), walked.winds.sectors[std::size_t(s)], panel.usableEighths));
    }
    panel.all = weibullRowOf("all", allWinds(walked.winds), panel.usableEighths);
  });
}

}  // namespace windclim
