// Where a rose stands and how its frequencies become radii: the rings of
// its scale, its frame, and points by radius and compass bearing (north
// up, clockwise), in SVG user units.
#pragma once

#include <cstdint>
#include <string>

namespace windrose {

// The rings: `count` rings `stepTenths` tenths of a percent apart; the last
// one, at the outer radius, is count * stepTenths tenths of a percent.
struct RingScale {
  std::int32_t stepTenths = 10;
  std::int32_t count = 1;
  double outerFraction() const { return count * stepTenths / 1000.0; }
  // The fraction of ring i (1 to count).
  float fractionOf(std::int32_t ring) const {
    return static_cast<float>(ring * stepTenths / 1000.0);
  }
  // The label of ring i: "1%", "0.5%".
  std::string labelOf(std::int32_t ring) const;
};

// The scale for a longest petal of `longest` (a fraction, 0 to 1): steps of
// 1, 2 or 5 times a power of ten (0.1% to 100%), at most five rings, the
// longest petal within the last ring.
RingScale ringScaleFor(float longest);

// Where one rose stands and how large it is.
struct RoseFrame {
  double centreX = 0;
  double centreY = 0;
  double calmRadius = 0;
  double outerRadius = 0;
  // Half the side of the square space the rose has to itself, its compass
  // letters included.
  double spaceRadius = 0;
  // The radius at which a frequency (a fraction) stands on the scale.
  double radiusOf(float frequency, const RingScale& scale) const;
};

struct Point {
  double x;
  double y;
};

// The point at a radius from the centre and a compass bearing in degrees.
Point pointAt(const RoseFrame& frame, double radius, double bearingDegrees);

// The compass bearing of a point seen from the centre, 0 to 360.
double bearingOf(const RoseFrame& frame, Point p);

}  // namespace windrose
