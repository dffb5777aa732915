/*
 * Finds free places for the ring labels by testing boxes against shapes. candidateBearings ranks
 * 72 bearings by how little petal lies near them, and placeRingLabels tries them in that order,
 * building each label's box with textBox and refusing it when it meets the calm circle, an
 * obstacle, a label already placed or a petal. The geometry helpers answer the petal question for
 * meetsPetal, with boxes in SVG coordinates and petals in radius and bearing.
 */
#include "windrose/ring_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace windrose {
namespace {

// How far bearing b lies clockwise past `from`, 0 to 360.
double clockwiseFrom(double from, double b) {
  // fmod keeps the sign of its first argument, so a negative remainder gets one more full turn:
  // from 350 to 10 gives -340, then 20.
  const double d = std::fmod(b - from, 360.0);
  return d < 0 ? d + 360.0 : d;
}

double angleBetween(double a, double b) {
  const double d = clockwiseFrom(a, b);
  return std::min(d, 360.0 - d);
}

// Measuring from the petal's first bearing makes a petal across north work: with -5 to 5, bearing
// 355 lies 0 past the start and is inside. toDegrees must not be the smaller number, so that petal
// can't be given as 355 to 5.
bool withinBearings(const PetalShape& p, double bearing) {
  return clockwiseFrom(p.fromDegrees, bearing) <= p.toDegrees - p.fromDegrees;
}

bool inside(const RoseFrame& f, const PetalShape& p, Point q) {
  const double r = std::hypot(q.x - f.centreX, q.y - f.centreY);
  return r >= p.inner && r <= p.outer && withinBearings(p, bearingOf(f, q));
}

bool inside(const Box& b, Point q) {
  return q.x >= b.left && q.x <= b.right && q.y >= b.top && q.y <= b.bottom;
}

// Whether the segment from a to b passes through the box (clipped as
// Liang and Barsky clip it).
bool segmentMeets(const Box& box, Point a, Point b) {
  // t0 to t1 is the part of the segment still within the sides seen so far. From (-5, 5) to (15,
  // 5) against a box of 0 to 10 both ways, the left side raises t0 to 0.25 and the right one
  // lowers t1 to 0.75, so the segment meets the box.
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const std::array<std::pair<double, double>, 4> sides{
      {{-dx, a.x - box.left}, {dx, box.right - a.x}, {-dy, a.y - box.top}, {dy, box.bottom - a.y}}};
  for (const auto& [p, q] : sides) {
    // The segment runs parallel to this side: starting beyond it rules the box out, and otherwise
    // the side sets no limit.
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// Whether the arc of radius r within the petal's bearings crosses a side
// of the box.
bool arcMeets(const Box& box, const RoseFrame& f, const PetalShape& p, double r) {
  struct Side {
    double at;  // its y when horizontal, else its x
    bool horizontal;
  };
  for (const Side side : {Side{box.top, true}, Side{box.bottom, true}, Side{box.left, false},
                          Side{box.right, false}}) {
    // The circle cuts the line of this side at two points, `half` either way of the centre: with r
    // 100 and a side 60 off, at 80. A point counts only when it lies on the side itself and within
    // the petal's bearings.
    const double d = side.at - (side.horizontal ? f.centreY : f.centreX);
    if (std::fabs(d) > r) continue;
    const double half = std::sqrt(r * r - d * d);
    const double centre = side.horizontal ? f.centreX : f.centreY;
    const double low = side.horizontal ? box.left : box.top;
    const double high = side.horizontal ? box.right : box.bottom;
    for (const double along : {centre - half, centre + half}) {
      const Point q = side.horizontal ? Point{along, side.at} : Point{side.at, along};
      if (along >= low && along <= high && withinBearings(p, bearingOf(f, q))) return true;
    }
  }
  return false;
}

bool meetsDisc(const Box& box, Point centre, double radius) {
  // The centre clamped into the box is the box's nearest point to it. A box that just touches the
  // circle does not meet it.
  const double x = std::clamp(centre.x, box.left, box.right);
  const double y = std::clamp(centre.y, box.top, box.bottom);
  return std::hypot(x - centre.x, y - centre.y) < radius;
}

// The candidate bearings, the emptiest first.
std::vector<double> candidateBearings(const std::vector<PetalShape>& petals) {
  constexpr std::array<double, 4> kDiagonals{135, 45, 225, 315};
  struct Candidate {
    double bearing;
    double nearest;  // the longest petal within 22.5 degrees
    double around;   // the petal length within 45 degrees
    int preference;
  };
  std::vector<Candidate> candidates;
  for (int step = 0; step < 72; ++step) {
    const double b = std::fmod(135.0 + 5.0 * step, 360.0);
    // The preference settles ties: the diagonals get 0 to 3 and the others 4 and up. No two are
    // equal, so the sort has one possible result; with no petals it starts 135, 45, 225, 315, 140.
    Candidate c{b, 0, 0, 4 + step};
    for (std::size_t i = 0; i < kDiagonals.size(); ++i) {
      if (b == kDiagonals[i]) c.preference = static_cast<int>(i);
    }
    for (const PetalShape& p : petals) {
      const double away = angleBetween(b, (p.fromDegrees + p.toDegrees) / 2);
      if (away < 22.5) c.nearest = std::max(c.nearest, p.outer);
      if (away < 45) c.around += p.outer - p.inner;
    }
    candidates.push_back(c);
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.nearest, a.around, a.preference) <
           std::tie(b.nearest, b.around, b.preference);
  });
  std::vector<double> bearings;
  for (const Candidate& c : candidates) bearings.push_back(c.bearing);
  return bearings;
}

}  // namespace

Box textBox(std::string_view text, double x, double baseline, double fontSize) {
  // Advance widths in em, a little over those of the wide common faces.
  double width = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      width += 0.66;
    } else if (c == '.' || c == ' ') {
      width += 0.34;
    } else if (c == '%') {
      width += 0.98;
    } else {
      width += 0.82;
    }
  }
  constexpr double kHaloAndMargin = 2.5;
  // "10%" at size 10 is 2.3 em or 23 wide, so its box reaches 14 either side of x, 10.3 above the
  // baseline and 4.7 below it.
  const double half = width * fontSize / 2 + kHaloAndMargin;
  return Box{x - half, baseline - 0.78 * fontSize - kHaloAndMargin, x + half,
             baseline + 0.22 * fontSize + kHaloAndMargin};
}

// The two share a point when their edges cross or when one holds the other. The corner tests catch
// the second case, a box within a petal or a petal within a box, which the edge tests at the end
// would miss.
bool meetsPetal(const Box& box, const RoseFrame& f, const PetalShape& p) {
  const std::array<Point, 4> corners{
      {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}}};
  for (const Point q : corners) {
    if (inside(f, p, q)) return true;
  }
  const Point innerFrom = pointAt(f, p.inner, p.fromDegrees);
  const Point outerFrom = pointAt(f, p.outer, p.fromDegrees);
  const Point innerTo = pointAt(f, p.inner, p.toDegrees);
  const Point outerTo = pointAt(f, p.outer, p.toDegrees);
  for (const Point q : {innerFrom, outerFrom, innerTo, outerTo}) {
    if (inside(box, q)) return true;
  }
  return segmentMeets(box, innerFrom, outerFrom) || segmentMeets(box, innerTo, outerTo) ||
         arcMeets(box, f, p, p.inner) || arcMeets(box, f, p, p.outer);
}

RingLabelPlan placeRingLabels(const RoseFrame& frame, const RingScale& scale,
                              const std::vector<PetalShape>& petals, double fontSize,
                              const std::vector<Box>& obstacles) {
  const std::vector<double> bearings = candidateBearings(petals);
  auto labelAt = [&](std::int32_t ring, double bearing) {
    const Point p = pointAt(frame, frame.radiusOf(scale.fractionOf(ring), scale), bearing);
    const double baseline = p.y + fontSize / 3;
    return RingLabel{ring, bearing, p.x, baseline,
                     textBox(scale.labelOf(ring), p.x, baseline, fontSize)};
  };
  auto free = [&](const RingLabel& label, const std::vector<RingLabel>& placed) {
    if (meetsDisc(label.box, {frame.centreX, frame.centreY}, frame.calmRadius)) return false;
    for (const Box& b : obstacles) {
      if (label.box.meets(b)) return false;
    }
    for (const RingLabel& other : placed) {
      if (label.box.meets(other.box)) return false;
    }
    return std::none_of(petals.begin(), petals.end(),
                        [&](const PetalShape& p) { return meetsPetal(label.box, frame, p); });
  };

  RingLabelPlan plan;
  // Rings that no candidate suits, even with no other label placed, are set aside first; left in,
  // one of them would break every column and none would be complete.
  std::vector<std::int32_t> placeable;
  for (std::int32_t ring = 1; ring <= scale.count; ++ring) {
    const bool any = std::any_of(bearings.begin(), bearings.end(),
                                 [&](double b) { return free(labelAt(ring, b), {}); });
    (any ? placeable : plan.unplaced).push_back(ring);
  }
  if (placeable.empty()) return plan;
  for (const double b : bearings) {
    std::vector<RingLabel> column;
    for (const std::int32_t ring : placeable) {
      const RingLabel label = labelAt(ring, b);
      if (!free(label, column)) break;
      column.push_back(label);
    }
    if (column.size() == placeable.size()) {
      plan.labels = std::move(column);
      plan.column = b;
      return plan;
    }
  }
  // No single bearing takes them all, so the rings choose one by one from the centre out, and
  // `column` stays unset. An earlier label can take the last free place of a later ring, which
  // then joins `unplaced` out of order; hence the sort below.
  for (const std::int32_t ring : placeable) {
    const auto at = std::find_if(bearings.begin(), bearings.end(),
                                 [&](double b) { return free(labelAt(ring, b), plan.labels); });
    if (at == bearings.end()) {
      plan.unplaced.push_back(ring);
    } else {
      plan.labels.push_back(labelAt(ring, *at));
    }
  }
  std::sort(plan.unplaced.begin(), plan.unplaced.end());
  return plan;
}

}  // namespace windrose
