// Where the percentage labels of a rose's rings stand: on their ring, where
// their box meets no petal, the calm circle, a compass letter or another
// label.
//
// The candidates are the bearings of every 5 degrees along the ring, the
// emptiest first: the shortest longest petal within 22.5 degrees, then the
// least petal length within 45, then the south-east diagonal, the
// north-east, south-west and north-west ones and the others clockwise from
// south-east. The labels stand in one column on the first bearing where all
// of them are free; with no such bearing each takes the first that is free
// for it. A ring whose every candidate meets a petal (an inner ring that
// every petal crosses) has no label: the rose then names its step in a key,
// "RINGS EVERY 1%", in the corner of its space, since the rings are evenly
// spaced from the calm circle out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windrose/rose_geometry.h"

namespace windrose {

// An upright rectangle: left < right, top < bottom (SVG's y runs down).
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// The box a sans-serif text of `fontSize` takes, centred on `x` over its
// baseline, with its halo and a margin: wide enough for the common faces.
Box textBox(std::string_view text, double x, double baseline, double fontSize);

// A petal's outline: the region between two radii and two bearings, the
// first bearing before the second clockwise.
struct PetalShape {
  double inner = 0;
  double outer = 0;
  double fromDegrees = 0;
  double toDegrees = 0;
};

// Whether a box shares a point with a petal of a rose.
bool meetsPetal(const Box& box, const RoseFrame& frame, const PetalShape& petal);

struct RingLabel {
  std::int32_t ring = 1;  // 1 to the scale's count
  double bearing = 0;
  double x = 0;
  double baseline = 0;
  Box box;
};

struct RingLabelPlan {
  std::vector<RingLabel> labels;       // from the innermost ring out
  std::vector<std::int32_t> unplaced;  // the rings with no free place
  std::optional<double> column;        // the one bearing of every label
};

// The labels of every ring of `scale` on a rose with these petals (each of
// some area), in text of `fontSize`, clear of `obstacles` as well.
RingLabelPlan placeRingLabels(const RoseFrame& frame, const RingScale& scale,
                              const std::vector<PetalShape>& petals, double fontSize,
                              const std::vector<Box>& obstacles);

}  // namespace windrose
