// The wind rose: the tally of one wind summary run drawn as an SVG picture.
//
// 36 petals, one per direction code 1 to 36, north up and clockwise, each
// pointing to where the wind blows from; each petal is stacked by speed
// class from the centre out. The calm fraction stands in the centre circle,
// rings are labelled in percent, and the heading repeats the title, the
// station, the year and the month window of the request.
//
// Every frequency is the one the frequency page of the report prints: a count
// divided by the number of observations of the window, rounded once to
// single precision. A petal segment of class k runs from the frequency of
// the counts of classes 1 to k-1 to that of classes 1 to k, so its outer
// edge, like the petal's, is one rounded quotient and never a sum of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "wfdist/request.h"
#include "wfdist/scan.h"

namespace windrose {

// The frame of the picture, in SVG user units (pixels).
inline constexpr double kWidth = 800;
inline constexpr double kHeight = 800;
inline constexpr double kCentreX = 322;
inline constexpr double kCentreY = 452;
inline constexpr double kCalmRadius = 36;   // the centre circle; petals start at its edge
inline constexpr double kOuterRadius = 290;  // the outermost ring
inline constexpr double kPetalHalfWidthDegrees = 3.8;

// The fill of speed class k (1 to 6) at index k-1, light (slow) to dark (fast).
inline constexpr std::array<std::string_view, wfdist::kMaxClassCount> ClassColours{
    "#fde725", "#7ad151", "#22a884", "#2a788e", "#414487", "#440154"};

// The rings: `count` rings `stepTenths` tenths of a percent apart; the last
// one, at the outer radius, is count * stepTenths tenths of a percent.
struct RingScale {
  std::int32_t stepTenths = 10;
  std::int32_t count = 1;
  double outerFraction() const { return count * stepTenths / 1000.0; }
};

// The scale for a longest petal of `longest` (a fraction, 0 to 1): steps of
// 1, 2 or 5 times a power of ten (0.1% to 100%), at most five rings, the
// longest petal within the last ring.
RingScale ringScaleFor(float longest);

// The radius at which a frequency (a fraction) stands on the given scale.
double radiusOf(float frequency, const RingScale& scale);

// A frequency as the report prints it, six decimals, with a 0 before the
// point: 0.25 gives "0.250000", 1 gives "1.000000".
std::string frequencyText(float frequency);

// The text of a request field for the picture: trailing blanks dropped,
// characters that are not printable ASCII shown as "?", and the characters
// that XML reserves written as references.
std::string xmlText(std::string_view raw);

// The label of speed class k (1 to N) in the legend, in metres per second.
std::string classLabel(const wfdist::WindRequest& request, std::int32_t k);

// The whole picture: an SVG document, plain ASCII text with LF line ends.
std::string renderWindRose(const wfdist::WindRequest& request, const wfdist::WindTally& tally);

}  // namespace windrose
