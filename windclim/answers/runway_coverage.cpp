/*
 * Judges each panel's hours against the crosswind limits in one of two ways, hour by hour from a
 * sample or by area from the table's cells. Both start from a panel in which only calm hours are
 * covered, fill in each runway and the system, and, when a best heading is asked for, collect
 * covered hours by heading and then by limit for one shared search. Every speed is first converted
 * to the unit of the limits. The table method works out the shares of the cells once, since they
 * depend on the table's shape and not on a panel's counts.
 */
#include "windclim/answers/runway_coverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "windclim/answers/band_area.h"

namespace windclim {
namespace {

constexpr std::int32_t kHeadings = 180;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A crosswind this close above a limit is the limit: 20 knots at 30 degrees
// to the runway is 10 knots, whatever the rounding of the sine.
double tieTolerance(SpeedUnit unit) {
  return 1e-9 * valueIn(Speed{1, 1, SpeedUnit::Knots}, unit);
}

// |sin| of whole degrees 0 to 179 (the crosswind is the same 180 degrees on).
const std::array<double, kHeadings>& wholeDegreeSines() {
  static const std::array<double, kHeadings> sines = [] {
    std::array<double, kHeadings> s{};
    for (std::int32_t d = 0; d < kHeadings; ++d) {
      s[std::size_t(d)] = std::abs(std::sin(d * std::numbers::pi / 180));
    }
    return s;
  }();
  return sines;
}

// Takes headings that need not be whole degrees, as asked runways may have; the search over whole
// headings reads the table of sines instead.
double crosswind(double speed, double directionDegrees, double headingDegrees) {
  return speed * std::abs(std::sin((directionDegrees - headingDegrees) * std::numbers::pi / 180));
}

// The best heading of each limit from the covered hours of each heading.
void chooseBest(PanelCoverage& panel, const std::vector<std::vector<double>>& coveredByHeading) {
  if (panel.usable <= 0) return;
  // A later heading must win by more than this margin, so among headings equal but for rounding
  // the lowest stays. With 8000 usable hours the margin is 0.000008 hours.
  const double tie = 1e-9 * std::max(1.0, panel.usable);
  for (std::size_t l = 0; l < panel.limits.size(); ++l) {
    LimitCoverage& c = panel.limits[l];
    for (std::int32_t h = 0; h < kHeadings; ++h) {
      const double covered = coveredByHeading[std::size_t(h)][l];
      if (!c.bestHeading || covered > c.best.covered + tie) {
        c.bestHeading = h;
        c.best = {covered, panel.usable};
      }
    }
  }
}

PanelCoverage emptyPanel(const PanelCounts& counts, const RunwayQuestion& q) {
  PanelCoverage panel;
  panel.key = counts.key;
  panel.usable = double(counts.usableEighths()) / kEighths;
  const Coverage calm{double(counts.calm), panel.usable};
  LimitCoverage each;
  each.runways.assign(q.headings.size(), calm);
  // With no heading there is no system, so not even calm hours count for it.
  each.system = q.headings.empty() ? Coverage{0, panel.usable} : calm;
  panel.limits.assign(q.limits.size(), each);
  return panel;
}

PanelCoverage fromSample(const PanelCounts& counts, const WindSample& sample,
                         const RunwayQuestion& q) {
  PanelCoverage panel = emptyPanel(counts, q);
  const double tolerance = tieTolerance(q.unit);
  const std::size_t limits = q.limits.size();
  // Indexed by heading, then limit, and starting at the calm hours because the loop below adds
  // only the sample's winds. Empty when no search is asked for.
  std::vector<std::vector<double>> byHeading(q.best ? kHeadings : 0,
                                             std::vector<double>(limits, double(counts.calm)));
  std::vector<double> winds(q.headings.size());
  for (const SampleWind& w : sample.winds) {
    const double speed = valueIn(w.speed, q.unit);
    // Direction 0 marks a variable wind, which counts at its full speed on every runway.
    const bool variable = w.degrees == 0;
    // The smallest crosswind on any runway decides for the system. With no headings it stays
    // infinite, so the system gains nothing and the search below judges each heading alone.
    double nearest = kInfinity;
    for (std::size_t r = 0; r < q.headings.size(); ++r) {
      winds[r] = variable ? speed : crosswind(speed, w.degrees, q.headings[r]);
      nearest = std::min(nearest, winds[r]);
    }
    const double hours = double(w.hours);
    for (std::size_t l = 0; l < limits; ++l) {
      const double limit = q.limits[l] + tolerance;
      LimitCoverage& c = panel.limits[l];
      for (std::size_t r = 0; r < winds.size(); ++r) {
        if (winds[r] <= limit) c.runways[r].covered += hours;
      }
      if (nearest <= limit) c.system.covered += hours;
    }
    if (!q.best) continue;
    const auto& sines = wholeDegreeSines();
    for (std::int32_t h = 0; h < kHeadings; ++h) {
      // Adding 360 keeps the index from going negative: wind 10 on heading 30 gives 340, then 160,
      // whose sine equals that of the 20 degrees between them.
      const double added =
          variable ? speed : speed * sines[std::size_t((w.degrees - h + 360) % kHeadings)];
      const double wind = std::min(nearest, added);
      std::vector<double>& covered = byHeading[std::size_t(h)];
      // The limits ascend: the first that holds the wind and all after it.
      for (std::size_t l = limits; l-- > 0 && wind <= q.limits[l] + tolerance;) covered[l] += hours;
    }
  }
  if (q.best) chooseBest(panel, byHeading);
  return panel;
}

// The cells of the table in the polar diagram, sector-major as the counts,
// in the unit of the limits.
struct TableGeometry {
  std::vector<PolarCell> cells;
  // Adjoining ranges: each class starts where the one before it ended.
  std::vector<std::pair<double, double>> classes;  // from, to
};

TableGeometry geometryOf(const WindTable& table, SpeedUnit unit) {
  const TableShape& shape = table.shape;
  const std::vector<Speed>& limits = shape.classes.limits();
  TableGeometry g;
  double from = 0;
  if (table.selection && table.selection->calmBelow) {
    from = valueIn(*table.selection->calmBelow, unit);
  }
  for (std::size_t k = 0; k < shape.classes.count(); ++k) {
    double to;
    if (k < limits.size()) {
      to = valueIn(limits[k], unit);
    } else {
      // The open class ends at the largest speed counted.
      to = table.maxSpeed ? valueIn(*table.maxSpeed, unit) : from;
    }
    // A calm threshold above the first class's upper limit is pulled down to it, leaving that
    // class without width rather than reversed.
    if (k == 0) from = std::min(from, to);
    // An open class whose largest speed lies below its lower bound also gets no width; its cells
    // are then shared by arc instead of area.
    to = std::max(to, from);
    g.classes.emplace_back(from, to);
    from = to;
  }
  const SectorLayout layout(shape.sectors, shape.split);
  const double width = 360.0 / shape.sectors;
  for (std::int32_t s = 0; s < shape.sectors; ++s) {
    const double start = layout.fromDegrees(s);
    for (const auto& [inner, outer] : g.classes) {
      g.cells.push_back({inner, outer, start, start + width});
    }
  }
  return g;
}

// The share of the hours of each cell, limit-major, within each limit of the lines.
std::vector<std::vector<double>> cellShares(const TableGeometry& g,
                                            const std::vector<double>& headings,
                                            const std::vector<double>& limits) {
  std::vector<std::vector<double>> shares(limits.size());
  for (std::size_t l = 0; l < limits.size(); ++l) {
    for (const PolarCell& cell : g.cells) shares[l].push_back(bandShare(cell, headings, limits[l]));
  }
  return shares;
}

// The shares must follow the order of the panel's cell counts, as they are paired by index. A cell
// of 40 hours with share 0.25 adds 10.
double coveredHours(const PanelCounts& counts, const std::vector<double>& shares) {
  double covered = double(counts.calm);
  for (std::size_t i = 0; i < shares.size(); ++i) {
    covered += double(counts.eighths[i]) / kEighths * shares[i];
  }
  return covered;
}

// The variable hours of a panel within a limit: those of each class in the
// share of its speeds below the limit.
double variableHours(const PanelCounts& counts, const TableGeometry& g, double limit) {
  double covered = 0;
  for (std::size_t k = 0; k < g.classes.size() && k < counts.variableByClass.size(); ++k) {
    const auto [from, to] = g.classes[k];
    // A class from 10 to 14 under a limit of 13 gives 0.75; one without width counts whole or not
    // at all.
    const double share = to > from ? std::clamp((limit - from) / (to - from), 0.0, 1.0)
                                   : (limit >= from ? 1.0 : 0.0);
    covered += double(counts.variableByClass[k]) * share;
  }
  return covered;
}

std::vector<PanelCoverage> fromTable(const WindTable& table, const RunwayQuestion& q) {
  const TableGeometry g = geometryOf(table, q.unit);
  const double tolerance = tieTolerance(q.unit);
  // Indexed by runway, then limit, then cell.
  std::vector<std::vector<std::vector<double>>> runwayShares;
  for (const double h : q.headings) runwayShares.push_back(cellShares(g, {h}, q.limits));
  const auto systemShares = cellShares(g, q.headings, q.limits);
  std::vector<std::vector<std::vector<double>>> headingShares;
  for (std::int32_t h = 0; q.best && h < kHeadings; ++h) {
    // The shares are taken for the asked headings and the candidate together, so hours that two
    // runways both cover count once.
    std::vector<double> with = q.headings;
    with.push_back(h);
    headingShares.push_back(cellShares(g, with, q.limits));
  }
  std::vector<PanelCoverage> panels;
  for (const PanelCounts& counts : table.panels) {
    PanelCoverage panel = emptyPanel(counts, q);
    std::vector<std::vector<double>> byHeading(headingShares.size());
    for (std::size_t l = 0; l < q.limits.size(); ++l) {
      const double variable = variableHours(counts, g, q.limits[l] + tolerance);
      LimitCoverage& c = panel.limits[l];
      for (std::size_t r = 0; r < q.headings.size(); ++r) {
        // Assigned, not added: coveredHours already includes the calm hours that emptyPanel put
        // here.
        c.runways[r].covered = coveredHours(counts, runwayShares[r][l]) + variable;
      }
      if (!q.headings.empty()) c.system.covered = coveredHours(counts, systemShares[l]) + variable;
      for (std::size_t h = 0; h < headingShares.size(); ++h) {
        byHeading[h].push_back(coveredHours(counts, headingShares[h][l]) + variable);
      }
    }
    if (q.best) chooseBest(panel, byHeading);
    panels.push_back(std::move(panel));
  }
  return panels;
}

}  // namespace

std::optional<double> Coverage::percent() const {
  if (usable <= 0) return std::nullopt;
  return 100 * covered / usable;
}

bool Coverage::meets95() const {
  // Multiplied out to avoid a division: 7600 of 8000 hours gives 152000 on both sides and passes.
  return usable > 0 && covered * 20 >= usable * 19;
}

double runwayLine(double headingDegrees) {
  // fmod keeps the sign, so -30 stays -30 and becomes 150 below, while 190 gives 10.
  const double line = std::fmod(headingDegrees, 180.0);
  return line < 0 ? line + 180 : line;
}

RunwayCoverage runwayCoverage(const WindTable& table, const RunwayQuestion& question) {
  RunwayCoverage result;
  // Samples pair with panels by index, so a differing count sends the whole table to the area
  // method.
  if (table.samples.size() != table.panels.size() || table.panels.empty()) {
    result.method = CoverageMethod::Table;
    result.panels = fromTable(table, question);
    return result;
  }
  result.method = CoverageMethod::Observations;
  for (std::size_t p = 0; p < table.panels.size(); ++p) {
    result.panels.push_back(fromSample(table.panels[p], table.samples[p], question));
  }
  return result;
}

}  // namespace windclim
