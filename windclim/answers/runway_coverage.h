// Runway wind coverage: the share of a panel's usable hours (directional,
// calm and variable) in which the crosswind on a runway, speed x
// |sin(direction - heading)|, stays within a limit. A system of runways
// covers an hour when any of them does; calm hours are covered, and a
// variable wind is covered when its speed is within the limit (the worst
// direction). Missing and inconsistent hours are not in the base.
//
// From observations (the table's sample of exact winds) each hour is
// judged on its own wind, a crosswind within 1e-9 knots of the limit
// counting as covered; ten-degree codes stand at the code's direction. A
// table without a sample (read back, or added to) is judged by the
// template method: each cell's hours spread evenly over its annular sector
// of the polar diagram, the covered share of it the exact area of its
// intersection with the band (band_area.h), the open last class bounded
// by the table's largest speed, and the variable hours of a class spread
// evenly over its speeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windclim/tally/speed.h"
#include "windclim/tally/wind_table.h"

namespace windclim {

enum class CoverageMethod { Observations, Table };

struct RunwayQuestion {
  std::vector<double> headings;  // true, degrees
  std::vector<double> limits;    // crosswind limits in `unit`, ascending
  SpeedUnit unit = SpeedUnit::Knots;
  // Also search the whole-degree heading (0 to 179) that covers most, alone
  // or as another runway of the system.
  bool best = false;
};

struct Coverage {
  double covered = 0;  // hours (a share of hours by the table method)
  double usable = 0;
  // 0 to 100; none without usable hours.
  std::optional<double> percent() const;
  // 95 % or more, by the exact share (not its rounded figure).
  bool meets95() const;
};

struct LimitCoverage {
  std::vector<Coverage> runways;  // in the order of the headings
  Coverage system;                // all the headings together (none given: nothing covered)
  // With `best`: the heading and the coverage with it (of the system with it).
  std::optional<std::int32_t> bestHeading;
  Coverage best;
};

struct PanelCoverage {
  std::string key;
  double usable = 0;
  std::vector<LimitCoverage> limits;  // in the order of the limits
};

struct RunwayCoverage {
  CoverageMethod method = CoverageMethod::Table;
  std::vector<PanelCoverage> panels;
};

// The coverage of each panel of the table.
RunwayCoverage runwayCoverage(const WindTable& table, const RunwayQuestion& question);

// The heading folded to a line, 0 (inclusive) to 180.
double runwayLine(double headingDegrees);

}  // namespace windclim
