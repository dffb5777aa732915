#include "windclim/answers/band_area.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace windclim {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180;

// The angles from `from` to `to` (radians) cut where a radius `r` meets the
// edge of the strip of half-width `limit` about the line at angle 0: where
// |sin| = limit / r, and at the line itself (k pi). The pieces between two
// cuts lie wholly inside or wholly outside the strip at that radius.
void addCuts(std::vector<double>& cuts, double from, double to, double r, double limit) {
  const double first = std::floor(from / kPi) - 1;
  const double last = std::ceil(to / kPi) + 1;
  const bool crosses = r > limit;
  const double edge = crosses ? std::asin(limit / r) : 0;
  for (double k = first; k <= last; ++k) {
    for (const double at : {k * kPi, k * kPi - edge, k * kPi + edge}) {
      if (at > from && at < to && (crosses || at == k * kPi)) cuts.push_back(at);
    }
  }
}

std::vector<double> piecesOf(double from, double to, double inner, double outer, double limit) {
  std::vector<double> cuts{from, to};
  addCuts(cuts, from, to, outer, limit);
  if (inner > 0) addCuts(cuts, from, to, inner, limit);
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

// The area of the ring `inner` to `outer` from `from` to `to` (radians from
// the line) within `limit` of the line: on each piece the strip either
// holds the whole ring, or ends inside it at limit / |sin a| (of which the
// area is the integral of (limit^2 / sin^2 a - inner^2) / 2, that is
// (limit^2 (cot a1 - cot a2) - inner^2 (a2 - a1)) / 2), or misses it.
double ringArea(double from, double to, double inner, double outer, double limit) {
  const std::vector<double> cuts = piecesOf(from, to, inner, outer, limit);
  double area = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double a1 = cuts[i], a2 = cuts[i + 1];
    if (a2 <= a1) continue;
    const double reach = std::abs(std::sin((a1 + a2) / 2));
    if (outer * reach <= limit) {
      area += (outer * outer - inner * inner) / 2 * (a2 - a1);
    } else if (inner * reach < limit) {
      area +=
          (limit * limit * (1 / std::tan(a1) - 1 / std::tan(a2)) - inner * inner * (a2 - a1)) / 2;
    }
  }
  return area;
}

// The angle of the arc of radius r from `from` to `to` within `limit` of the line.
double arcAngle(double from, double to, double r, double limit) {
  const std::vector<double> cuts = piecesOf(from, to, 0, r, limit);
  double angle = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (r * std::abs(std::sin((cuts[i] + cuts[i + 1]) / 2)) <= limit)
      angle += cuts[i + 1] - cuts[i];
  }
  return angle;
}

// The cell's directions (radians) cut where the nearest of the lines
// changes: on the bisectors of each two lines, (h1 + h2) / 2 + k pi / 2.
// Each piece with the heading of the line nearest to it.
struct Piece {
  double from, to, heading;
};
std::vector<Piece> nearestLinePieces(double from, double to, const std::vector<double>& headings) {
  std::vector<double> cuts{from, to};
  for (std::size_t i = 0; i < headings.size(); ++i) {
    for (std::size_t j = i + 1; j < headings.size(); ++j) {
      const double mid = (headings[i] + headings[j]) / 2;
      const double step = kPi / 2;
      for (double k = std::floor((from - mid) / step) - 1; k <= std::ceil((to - mid) / step) + 1;
           ++k) {
        const double at = mid + k * step;
        if (at > from && at < to) cuts.push_back(at);
      }
    }
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (cuts[i + 1] <= cuts[i]) continue;
    const double middle = (cuts[i] + cuts[i + 1]) / 2;
    double nearest = headings[0];
    for (const double h : headings) {
      if (std::abs(std::sin(middle - h)) < std::abs(std::sin(middle - nearest))) nearest = h;
    }
    pieces.push_back({cuts[i], cuts[i + 1], nearest});
  }
  return pieces;
}

std::vector<double> radians(const std::vector<double>& degrees) {
  std::vector<double> out;
  for (const double d : degrees) out.push_back(d * kRadiansPerDegree);
  return out;
}

}  // namespace

double bandArea(const PolarCell& cell, double headingDegrees, double limit) {
  return systemBandArea(cell, {headingDegrees}, limit);
}

double systemBandArea(const PolarCell& cell, const std::vector<double>& headingsDegrees,
                      double limit) {
  if (limit <= 0 || headingsDegrees.empty() || cell.outer <= cell.inner) return 0;
  double area = 0;
  for (const Piece& p :
       nearestLinePieces(cell.fromDegrees * kRadiansPerDegree, cell.toDegrees * kRadiansPerDegree,
                         radians(headingsDegrees))) {
    area += ringArea(p.from - p.heading, p.to - p.heading, cell.inner, cell.outer, limit);
  }
  return area;
}

double bandShare(const PolarCell& cell, const std::vector<double>& headingsDegrees, double limit) {
  if (headingsDegrees.empty()) return 0;
  const double from = cell.fromDegrees * kRadiansPerDegree;
  const double to = cell.toDegrees * kRadiansPerDegree;
  if (cell.outer > cell.inner) {
    const double whole = (cell.outer * cell.outer - cell.inner * cell.inner) / 2 * (to - from);
    return std::clamp(systemBandArea(cell, headingsDegrees, limit) / whole, 0.0, 1.0);
  }
  if (cell.inner <= limit) return 1;
  double angle = 0;
  for (const Piece& p : nearestLinePieces(from, to, radians(headingsDegrees))) {
    angle += arcAngle(p.from - p.heading, p.to - p.heading, cell.inner, limit);
  }
  return std::clamp(angle / (to - from), 0.0, 1.0);
}

}  // namespace windclim
