// The wind rose: the table of one run drawn as an SVG picture.
//
// One petal per sector (36 of 10 degrees or 12 of 30), north up and
// clockwise, each pointing to where the wind blows from and stacked by
// speed class from the centre out (see rose_panel.h). The heading repeats
// the title, the station, the year and the month window; the legend gives
// the classes, the period, the observations and what was left out. With
// panels, one small rose per month or season of the window, each on its own
// scale (or all on one with a shared scale), under one legend; a panel
// without observations is a frame saying so.
//
// Every frequency is the one the frequency page of the report prints: a count
// divided by the number of observations of the rose, rounded once to single
// precision. The cards tell no variable wind, so the roses show none.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "wfdist/request.h"
#include "windrose/legend.h"
#include "windrose/rose_geometry.h"
#include "windrose/rose_panel.h"
#include "windrose/scan.h"
#include "windrose/sectors.h"
#include "windrose/svg_writer.h"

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
inline constexpr double kPanelCalmRadius = 22;
inline constexpr double kPanelOuterRadius = 102;

// The panels in rows of at most `columns` under the heading, each in its
// square space under a line for its name.
struct PanelGrid {
  std::size_t columns = 1;
  std::size_t rows = 1;
  double width() const { return static_cast<double>(columns) * kPanelSpace; }
  double height() const { return static_cast<double>(rows) * (kPanelSpace + kPanelNameHeight); }
  // The frame of panel i (from 0, row by row), its calm circle of that radius.
  RoseFrame frameOf(std::size_t i, double calmRadius) const;
};
PanelGrid panelGridFor(std::size_t panels, std::size_t columns);

// The scale all the roses share: that of a rose alone, or of panels with
// a shared scale, up to the longest petal of any; none when each panel has
// its own.
std::optional<RingScale> sharedScaleOf(const std::vector<RoseView>& roses, PanelScale scale);

// The XML declaration and the svg element's opening, up to and without
// its ">": its size, its font, and the shared scale's outer frequency.
std::string svgOpening(double width, double height, const std::optional<RingScale>& shared);

// The roses, each on the shared scale or else on its own.
std::string drawRoses(const std::vector<RoseView>& roses, const std::optional<RingScale>& shared);

// The counts of a table for drawing: the cards tell no variable wind.
RoseCounts roseCountsOf(const SectorTable& table);

// The whole picture: an SVG document, plain ASCII text with LF line ends.
// With panels the roses are the panels, else the whole window.
std::string renderWindRose(const wfdist::WindRequest& request, const RoseTally& tally,
                           const RoseSetting& setting);

}  // namespace windrose
