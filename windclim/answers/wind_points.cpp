/*
 * Converts a table's panel into weighted speed points, either from its sample of winds or from its
 * class counts. The caller picks the source with windsFromOf and passes it to panelWinds, which
 * keeps directional winds by sector, variable winds apart and calms as a bare weight. The class
 * edges and midpoints here supply the speeds when there is no sample.
 */
#include "windclim/answers/wind_points.h"

namespace windclim {

WindsFrom windsFromOf(const WindTable& table) {
  // A table without panels has as many samples as panels, none, so it is ruled out first.
  return !table.panels.empty() && table.samples.size() == table.panels.size()
             ? WindsFrom::Sample
             : WindsFrom::ClassMidpoints;
}

double classBottomMps(const WindTable& table, std::size_t k) {
  const std::vector<Speed>& limits = table.shape.classes.limits();
  return k == 0 ? 0.0 : valueIn(limits[k - 1], SpeedUnit::MetresPerSecond);
}

double classTopMps(const WindTable& table, std::size_t k) {
  const std::vector<Speed>& limits = table.shape.classes.limits();
  if (k < limits.size()) return valueIn(limits[k], SpeedUnit::MetresPerSecond);
  const double bottom = classBottomMps(table, k);
  if (!table.maxSpeed) return bottom;
  const double top = valueIn(*table.maxSpeed, SpeedUnit::MetresPerSecond);
  // The open class never ends below its lower limit: from 10 m/s with a largest speed of 14 its
  // top is 14 and its midpoint 12; with a largest speed of 9 both are 10.
  return top > bottom ? top : bottom;
}

double classMidpointMps(const WindTable& table, std::size_t k) {
  return (classBottomMps(table, k) + classTopMps(table, k)) / 2;
}

PanelWinds panelWinds(const WindTable& table, std::size_t panel, WindsFrom from) {
  const TableShape& shape = table.shape;
  const PanelCounts& counts = table.panels[panel];
  const SectorLayout layout(shape.sectors, shape.split);
  PanelWinds winds;
  winds.sectors.resize(static_cast<std::size_t>(shape.sectors));
  winds.calmEighths = counts.calm * kEighths;
  if (from == WindsFrom::ClassMidpoints) {
    const std::size_t classes = shape.classes.count();
    for (std::size_t k = 0; k < classes; ++k) {
      const double mps = classMidpointMps(table, k);
      for (std::int32_t s = 0; s < shape.sectors; ++s) {
        const std::int64_t n = counts.eighths[std::size_t(s) * classes + k];
        // North is 360, not 0, because 0 marks a variable wind; of 8 sectors, sector 2 is centred
        // on 90.
        const double centre = s == 0 ? 360.0 : s * 360.0 / shape.sectors;
        if (n > 0) winds.sectors[std::size_t(s)].push_back({{}, mps, centre, n});
      }
      const std::int64_t variable = counts.variableByClass[k] * kEighths;
      if (variable > 0) winds.variable.push_back({{}, mps, 0.0, variable});
    }
    return winds;
  }
  // Each hour goes to its sectors as the count put it.
  for (const SampleWind& w : table.samples[panel].winds) {
    const double mps = valueIn(w.speed, SpeedUnit::MetresPerSecond);
    if (w.degrees == 0) {
      winds.variable.push_back({w.speed, mps, 0.0, w.hours * kEighths});
      continue;
    }
    // A shared direction yields a point in each of its sectors, with the same speed and direction
    // but part of the weight.
    for (const CodeShare& share : layout.sharesOf(w.degrees, table.resolution)) {
      winds.sectors[std::size_t(share.sector)].push_back(
          {w.speed, mps, double(w.degrees), w.hours * share.eighths});
    }
  }
  return winds;
}

std::vector<WindPoint> allWinds(const PanelWinds& winds) {
  std::vector<WindPoint> all = winds.variable;
  for (const std::vector<WindPoint>& sector : winds.sectors) {
    all.insert(all.end(), sector.begin(), sector.end());
  }
  return all;
}

}  // namespace windclim
