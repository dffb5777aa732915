// The wind rose: the table of one run drawn as an SVG picture.
//
// One petal per sector (36 of 10 degrees or 12 of 30), north up and
// clockwise, each pointing to where the wind blows from and stacked by
// speed class from the centre out. The calm fraction stands in the centre
// circle, rings are labelled in percent in the emptiest quarter, and the
// heading repeats the title, the station, the year and the month window; the
// legend gives the classes, the period, the observations and what was left
// out. With panels, one small rose per month or season of the window, on one
// shared scale and one legend.
//
// Every frequency is the one the frequency page of the report prints: a count
// divided by the number of observations of the rose, rounded once to single
// precision. A petal segment of class k runs from the frequency of the counts
// of classes 1 to k-1 to that of classes 1 to k, so its outer edge, like the
// petal's, is one rounded quotient and never a sum of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "wfdist/request.h"
#include "windrose/legend.h"
#include "windrose/scan.h"
#include "windrose/sectors.h"

namespace windrose {

// The heading band above the roses and the legend column right of them,
// in SVG user units (pixels).
inline constexpr double kHeadingHeight = 110;
inline constexpr double kLegendWidth = 280;
// One rose alone: its square space, the calm circle and the outer ring.
inline constexpr double kRoseSpace = 620;
inline constexpr double kCalmRadius = 34;
inline constexpr double kOuterRadius = 262;
// A panel: its square space, under a line for its name.
inline constexpr double kPanelSpace = 270;
inline constexpr double kPanelNameHeight = 26;
inline constexpr double kPanelCalmRadius = 10;
inline constexpr double kPanelOuterRadius = 102;

// The fill of speed class k (1 to 6) at index k-1, light (slow) to dark
// (fast); each is readable on white (contrast 3:1 or more).
inline constexpr std::array<std::string_view, wfdist::kMaxClassCount> ClassColours{
    "#b8860b", "#5d8a1c", "#14866d", "#27709b", "#54479c", "#6b1f6b"};

// The contrast ratio of a colour "#rrggbb" on white, 1 to 21.
double contrastOnWhite(std::string_view colour);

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

// Where one rose stands and how large it is.
struct RoseFrame {
  double centreX = 0;
  double centreY = 0;
  double calmRadius = kCalmRadius;
  double outerRadius = kOuterRadius;
  // The radius at which a frequency (a fraction) stands on the scale.
  double radiusOf(float frequency, const RingScale& scale) const;
};

// The bearing (45, 135, 225 or 315) of the diagonal of the quarter whose
// longest petal is the shortest, fewest observations breaking a tie; the
// south-east quarter when all are alike. The ring labels stand on it.
double emptiestQuarterBearing(const SectorTable& table);

// The text of a request field for the picture: trailing blanks dropped,
// characters that are not printable ASCII shown as "?", and the characters
// that XML reserves written as references.
std::string xmlText(std::string_view raw);

// The whole picture: an SVG document, plain ASCII text with LF line ends.
// With panels the roses are the panels, else the whole window.
std::string renderWindRose(const wfdist::WindRequest& request, const RoseTally& tally,
                           const RoseSetting& setting);

}  // namespace windrose
