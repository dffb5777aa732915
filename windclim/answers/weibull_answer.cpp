#include "windclim/answers/weibull_answer.h"

#include <utility>

namespace windclim {

WeibullRow weibullRowOf(std::string sector, const std::vector<WindPoint>& points,
                        std::int64_t usableEighths) {
  WeibullRow row;
  row.sector = std::move(sector);
  const SpeedMoments m = momentsOf(points);
  row.eighths = m.eighths;
  if (usableEighths > 0) row.frequency = 100.0 * double(m.eighths) / double(usableEighths);
  if (m.eighths > 0) {
    row.meanSpeed = m.mean;
    row.powerDensity = powerDensity(m.meanCube);
  }
  if (m.eighths < kFewestWeibullHours * kEighths) {
    row.state = FitState::TooFewHours;
    return row;
  }
  row.fit = fitWeibull(m);
  row.state = row.fit ? FitState::Fitted : FitState::NoFit;
  return row;
}

WeibullAnswer weibullOf(const WindTable& table) {
  WeibullAnswer answer;
  answer.from = windsFromOf(table);
  const SectorLayout layout(table.shape.sectors, table.shape.split);
  for (std::size_t p = 0; p < table.panels.size(); ++p) {
    const PanelCounts& counts = table.panels[p];
    const PanelWinds winds = panelWinds(table, p, answer.from);
    WeibullPanel panel;
    panel.key = counts.key;
    panel.usableEighths = counts.usableEighths();
    panel.calm = counts.calm;
    for (std::int32_t s = 0; s < table.shape.sectors; ++s) {
      panel.sectors.push_back(
          weibullRowOf(layout.nameOf(s), winds.sectors[std::size_t(s)], panel.usableEighths));
    }
    panel.all = weibullRowOf("all", allWinds(winds), panel.usableEighths);
    answer.panels.push_back(std::move(panel));
  }
  return answer;
}

}  // namespace windclim
