// The table without its sample that the answers' tests count by hand:
// classes 0-2, 2-4 and 4 m/s and over, the largest speed 10 m/s, and one
// panel "all" of the directional hours given, nothing else counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "windclim/tally/wind_table.h"

namespace windclim {

// Hours from one sector in one speed class (0, 1 or 2).
struct HandCount {
  std::int32_t sector;
  std::size_t speedClass;
  std::int64_t hours;
};

inline WindTable handCountedTable(std::int32_t sectors, std::initializer_list<HandCount> counts) {
  WindTable table;
  table.shape.sectors = sectors;
  table.shape.classes = *parseClassLimits("2,4", SpeedUnit::MetresPerSecond).classes;
  table.maxSpeed = Speed{10, 1, SpeedUnit::MetresPerSecond};
  const std::size_t classes = table.shape.classes.count();
  PanelCounts panel;
  panel.key = "all";
  panel.eighths.assign(std::size_t(sectors) * classes, 0);
  for (const HandCount& c : counts) {
    panel.eighths[std::size_t(c.sector) * classes + c.speedClass] += c.hours * kEighths;
  }
  panel.variableByClass.assign(classes, 0);
  table.panels.push_back(panel);
  return table;
}

}  // namespace windclim
