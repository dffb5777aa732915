/*
 * Computes the mean, percentiles and resultant wind of every sector and of the whole panel. For
 * each panel statsOf takes the percentiles from the sample if there is one, then passes them with
 * the winds and class counts to rowOf. Without a sample rowOf interpolates in the class counts
 * instead.
 */
#include "windclim/answers/wind_stats.h"

#include <utility>

#include "windclim/answers/panel_walk.h"
#include "windclim/tally/percent_of.h"

namespace windclim {
namespace {

// The class counts of sector s of a panel, or of all its usable hours
// (s < 0): the directional hours of every sector, the variable and the calm.
ClassCounts classCountsOf(const WindTable& table, const PanelCounts& counts, std::int32_t s) {
  const std::size_t classes = table.shape.classes.count();
  ClassCounts c;
  c.eighths.assign(classes, 0);
  for (std::size_t k = 0; k < classes; ++k) {
    c.bottom.push_back(classBottomMps(table, k));
    c.top.push_back(classTopMps(table, k));
    for (std::int32_t t = 0; t < table.shape.sectors; ++t) {
      // A negative s adds up every sector, otherwise one sector's cells are taken.
      if (s < 0 || t == s) c.eighths[k] += counts.eighths[std::size_t(t) * classes + k];
    }
    if (s < 0) c.eighths[k] += counts.variableByClass[k] * kEighths;
  }
  // Calms have no direction, so they belong to the whole panel's counts and to no sector's.
  if (s < 0) c.calmEighths = counts.calm * kEighths;
  return c;
}

// A row over the winds (and calms, at 0) given, its percentiles from the
// sample or interpolated in its classes; the resultant of the directional
// winds.
StatsRow rowOf(std::string sector, const std::vector<WindPoint>& winds, std::int64_t calmEighths,
               const std::vector<WindPoint>& directional, std::int64_t usableEighths,
               const std::optional<Percentiles>& ofSample, const ClassCounts& classes) {
  StatsRow row;
  row.sector = std::move(sector);
  double sum = 0;
  // Calms add weight but no speed, which pulls the mean down: 8 calm eighths and 8 at 6 m/s give
  // 48 / 16 = 3 m/s.
  row.eighths = calmEighths;
  for (const WindPoint& w : winds) {
    row.eighths += w.eighths;
    sum += w.mps * double(w.eighths);
  }
  row.percent = percentOf(row.eighths, usableEighths);
  // Guards the division, and also interpolatedPercentile, which must not get a weight of 0.
  if (row.eighths > 0) {
    row.mean = sum / double(row.eighths);
    row.percentiles = ofSample;
    if (!ofSample) {
      Percentiles values{};
      for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = interpolatedPercentile(classes, kPercentiles[i]);
      }
      row.percentiles = values;
    }
  }
  std::int64_t directionalEighths = 0;
  for (const WindPoint& w : directional) directionalEighths += w.eighths;
  // Variable winds count in the mean but not here, so a row can have a mean and no resultant.
  if (directionalEighths > 0) row.resultant = resultantOf(directional);
  return row;
}

}  // namespace

StatsAnswer statsOf(const WindTable& table) {
  return walkPanels<StatsAnswer>(table, [](StatsPanel& panel, const WalkedPanel& walked) {
    const PanelCounts& counts = walked.counts;
    const PanelWinds& winds = walked.winds;
    panel.hoursEighths = counts.hoursEighths();
    panel.variable = counts.variable;
    panel.missing = counts.missing;
    PanelPercentiles percentiles;
    if (walked.from == WindsFrom::Sample) percentiles = nearestRankPercentiles(winds);
    // Without a sample the list is still empty; this gives each sector an unset entry, which the
    // loop indexes and rowOf takes as the sign to interpolate.
    percentiles.sectors.resize(winds.sectors.size());
    std::vector<WindPoint> directional;
    for (std::int32_t s = 0; s < walked.layout.count(); ++s) {
      const std::vector<WindPoint>& sector = winds.sectors[std::size_t(s)];
      directional.insert(directional.end(), sector.begin(), sector.end());
      // The sector's winds serve twice, for the speeds and for the resultant, as they are all
      // directional.
      panel.sectors.push_back(rowOf(walked.layout.nameOf(s), sector, 0, sector, panel.usableEighths,
                                    percentiles.sectors[std::size_t(s)],
                                    classCountsOf(walked.table, counts, s)));
    }
    std::vector<WindPoint> usable = winds.variable;
    usable.insert(usable.end(), directional.begin(), directional.end());
    // The -1 asks for the class counts of all usable hours, matching the winds and calms passed
    // beside it.
    panel.all = rowOf("all", usable, winds.calmEighths, directional, panel.usableEighths,
                      percentiles.all, classCountsOf(walked.table, counts, -1));
  });
}

}  // namespace windclim
