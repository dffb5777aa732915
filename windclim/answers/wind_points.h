// The winds of a panel as weighted points, the common ground of the answers
// that fit or summarise speeds. From the panel's sample each distinct wind
// is a point at its exact speed and direction; from the counts alone (a
// table read back, or one to which one was added) each class of a sector is
// a point at the class midpoint and the sector's centre. Weights are eighths
// of an hour, so that a ten-degree code shared between two sectors counts in
// each as the table counts it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "windclim/tally/wind_table.h"

namespace windclim {

struct WindPoint {
  Speed speed;         // exact, from the sample; unset from the counts
  double mps = 0;      // the speed in m/s
  double degrees = 0;  // the direction, 1 to 360; 0 of a variable wind
  std::int64_t eighths = 0;
};

// Where the points come from: each hour's own wind, or the class midpoints.
enum class WindsFrom { Sample, ClassMidpoints };

struct PanelWinds {
  std::vector<std::vector<WindPoint>> sectors;  // the directional winds, by sector
  std::vector<WindPoint> variable;
  std::int64_t calmEighths = 0;
};

// The sample when the table has one for every panel, else the midpoints.
WindsFrom windsFromOf(const WindTable& table);

// The speed that stands for class k of the table in m/s: the middle of its
// limits; the open last class the middle of its lower limit and the largest
// speed counted (its lower limit when there is none above it).
double classMidpointMps(const WindTable& table, std::size_t k);
// The upper edge of class k in m/s: the last class's the largest speed
// counted, or its lower limit.
double classTopMps(const WindTable& table, std::size_t k);
double classBottomMps(const WindTable& table, std::size_t k);

PanelWinds panelWinds(const WindTable& table, std::size_t panel, WindsFrom from);

// Every wind of the panel that is not calm: the sectors' and the variable.
std::vector<WindPoint> allWinds(const PanelWinds& winds);

}  // namespace windclim
