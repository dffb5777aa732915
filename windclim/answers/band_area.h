// The share of a cell of a wind table that lies within a crosswind limit,
// as airport planning reads it off the polar diagram: a cell (a direction
// sector by a speed class) is an annular sector whose hours are spread
// evenly over its area, and a runway covers the part of it inside the band
// |speed x sin(direction - heading)| <= limit, a strip of half-width
// `limit` about the runway's line through the centre. The area of the
// intersection is integrated in closed form: in polar coordinates the
// strip reaches to the radius limit / |sin(angle)|, and the integral of
// 1 / sin^2 is -cot, so the area is a sum over the angles where the strip
// passes inside, through or outside the ring.
#pragma once

#include <vector>

namespace windclim {

// An annular sector of the polar diagram: speeds `inner` to `outer` (0 <=
// inner <= outer), directions `fromDegrees` clockwise to `toDegrees`
// (toDegrees - fromDegrees in (0, 360]; either may lie outside 0-360).
struct PolarCell {
  double inner = 0;
  double outer = 0;
  double fromDegrees = 0;
  double toDegrees = 0;
};

// The area of the cell within `limit` of the line of the runway of true
// heading `headingDegrees` (either end); 0 for a limit of 0 or less.
double bandArea(const PolarCell& cell, double headingDegrees, double limit);

// The area of the cell within `limit` of at least one of the lines: each
// direction is taken by the line nearest to it, so that the union of the
// strips is still integrated exactly.
double systemBandArea(const PolarCell& cell, const std::vector<double>& headingsDegrees,
                      double limit);

// The share of the cell's hours within `limit` of the lines: the band's area
// over the cell's area; for a cell of no radial width (inner == outer), the
// share of its arc. 0 with no line.
double bandShare(const PolarCell& cell, const std::vector<double>& headingsDegrees, double limit);

}  // namespace windclim
