/*
 * Builds the SVG text of the whole picture. renderWindRose turns the tally into one RoseView for
 * the window or one per panel, picks the ring scale, gathers the legend's lines and only then
 * settles the size, since the height depends on how many lines there are. The document is then
 * written in painting order: opening, background, roses, heading, legend. Measuring and drawing
 * use the same size constants and must stay in agreement.
 */
#include "windrose/rose.h"

#include <algorithm>
#include <vector>

#include "wfdist/frequency.h"
#include "windrose/calendar.h"

namespace windrose {
namespace {

std::string integer(std::int64_t v) {
  return std::to_string(v);
}

// "DJF", or "DJF (JAN, FEB)" for a season of which the window holds a part,
// its months in calendar order.
std::string panelTitleOf(const Panel& p, PanelKind kind) {
  if (kind != PanelKind::Seasons || p.months.size() == 3) return p.name;
  // The months are copied to be sorted, so a part held as December, then January is listed as "DJF
  // (JAN, DEC)".
  std::vector<std::int32_t> months = p.months;
  std::sort(months.begin(), months.end());
  std::string list;
  for (const std::int32_t m : months) {
    if (!list.empty()) list += ", ";
    list += monthNameOf(m);
  }
  return p.name + " (" + list + ")";
}

void drawHeading(SvgLines& svg, const wfdist::WindRequest& request, const RoseSetting& setting,
                 double width) {
  const double x = width / 2;
  svg.line(R"(<g class="heading" text-anchor="middle" fill="#202020">)");
  svg.line(svgText(x, 42, R"( class="title" font-size="24" font-weight="bold")",
                   xmlText(titleOf(request))));
  svg.line(svgText(x, 72, R"( class="window" font-size="16")",
                   "STATION " + stationText(request.requestedStation) + "   YEAR " +
                       integer(setting.year) + "   " + monthWindowText(request)));
  svg.line(svgText(x, 96, R"( font-size="13" fill="#505050")",
                   "WIND FREQUENCY DISTRIBUTION, DIRECTION FROM WHICH THE WIND IS BLOWING"));
  svg.line("</g>");
}

// The lines of the legend under the classes.
std::vector<std::string> legendLines(const wfdist::WindRequest& request, const RoseTally& tally,
                                     const RoseSetting& setting) {
  const wfdist::WindTally& whole = tally.whole;
  // drawLegend does not call xmlText on these lines, so the unit name and the card date are
  // escaped here, once.
  std::vector<std::string> lines{
      "PERIOD " + periodText(request, setting), "OBSERVATIONS " + integer(whole.observationCount),
      "CALMS " + integer(whole.calmCount) + " (" +
          percentText(wfdist::toFrequency(whole.calmCount, whole.observationCount)) + ")",
      integer(setting.sectors) + " SECTORS OF " + integer(360 / setting.sectors) + " DEGREES"};
  if (setting.calmBelow) {
    lines.push_back("CALM: BELOW " + speedText(setting.calmBelow->approximate(), setting.unit) +
                    " " + xmlText(setting.unit.name));
  }
  if (setting.hours) {
    lines.push_back("OTHER HOURS LEFT OUT " + integer(tally.otherHoursCount));
  }
  if (tally.inconsistentCount > 0) {
    lines.push_back("INCONSISTENT HOURS LEFT OUT " + integer(tally.inconsistentCount));
    // firstInconsistent must be set whenever inconsistentCount is above 0; it is read here without
    // a test.
    const CardPlace& first = *tally.firstInconsistent;
    lines.push_back("FIRST: LINE " + integer(first.line) + ", STATION " +
                    stationText(first.station));
    lines.push_back("  " + xmlText(cardDateText(first, setting.fullYear(first.year))));
  }
  // The empty window is tested first because both counts are 0 there, and the second test would
  // report it as calm.
  if (whole.observationCount == 0) {
    lines.push_back("NO OBSERVATION IN THE WINDOW");
  } else if (whole.calmCount == whole.observationCount) {
    lines.push_back("EVERY OBSERVATION IS CALM");
  }
  return lines;
}

constexpr double kLegendTop = kHeadingHeight + 40;
constexpr double kSwatchStep = 26;
constexpr double kLegendLineStep = 20;

// Repeats the steps of drawLegend, so a change of spacing must be made in both. With 5 classes and
// 4 lines: 150 + 130 + 24 + 80 + 20 = 404, the last 20 being the margin under the last baseline.
double legendBottom(std::int32_t classCount, std::size_t lines) {
  return kLegendTop + kSwatchStep * classCount + 24 + kLegendLineStep * static_cast<double>(lines) +
         20;
}

void drawLegend(SvgLines& svg, const wfdist::WindRequest& request, const RoseSetting& setting,
                const std::vector<std::string>& lines, double x) {
  double y = kLegendTop;
  svg.line(R"(<g class="legend" font-size="13" fill="#202020">)");
  svg.line(
      svgText(x, y, R"( font-weight="bold")", "WIND SPEED (" + xmlText(setting.unit.name) + ")"));
  // The fastest class on top, as the petals stack outwards.
  for (std::int32_t k = request.classCount; k >= 1; --k) {
    y += kSwatchStep;
    // y is the baseline of the label; the swatch starts 14 above it and ends 4 below. Classes
    // count from 1 and colours from 0, so classCount must not exceed the size of ClassColours.
    svg.line("<rect class=\"swatch\" data-class=\"" + integer(k) + "\" x=\"" + svgNumber(x) +
             "\" y=\"" + svgNumber(y - 14) + "\" width=\"18\" height=\"18\" fill=\"" +
             std::string(ClassColours[static_cast<std::size_t>(k - 1)]) +
             R"(" stroke="#606060" stroke-width="0.5"/>)");
    svg.line(svgText(x + 26, y, "", xmlText(classLabel(request, k, setting.unit))));
  }
  y += 24;
  for (const std::string& text : lines) {
    y += kLegendLineStep;
    svg.line(svgText(x, y, " class=\"legend-line\"", text));
  }
  svg.line("</g>");
}

}  // namespace

// A rose alone gets its scale here even under PanelScale::Own, so its picture also carries the
// outer frequency. Among several, the longest petal sets the scale: 0.12, 0.20 and 0.08 give
// ringScaleFor(0.20).
std::optional<RingScale> sharedScaleOf(const std::vector<RoseView>& roses, PanelScale scale) {
  if (roses.size() != 1 && scale != PanelScale::Shared) return std::nullopt;
  float longest = 0;
  for (const RoseView& r : roses) longest = std::max(longest, r.counts.longest());
  return ringScaleFor(longest);
}

// The tag is left open so that renderWindRose can add its own data attributes. The outer frequency
// is written only when one scale holds for the whole picture.
std::string svgOpening(double width, double height, const std::optional<RingScale>& shared) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") + "\n" +
         R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" + svgNumber(width) +
         "\" height=\"" + svgNumber(height) + "\" viewBox=\"0 0 " + svgNumber(width) + " " +
         svgNumber(height) + "\" font-family=\"sans-serif\"" +
         (shared ? " data-outer-frequency=\"" +
                       frequencyText(static_cast<float>(shared->outerFraction())) + "\""
                 : std::string());
}

std::string drawRoses(const std::vector<RoseView>& roses, const std::optional<RingScale>& shared) {
  std::string out;
  for (const RoseView& rose : roses) {
    out += drawRose(rose, shared ? *shared : ringScaleFor(rose.counts.longest()));
  }
  return out;
}

// The grid is no wider than the panels need: with at most 4 columns, 3 panels give 3 by 1, and 5
// give 4 columns and (5 + 3) / 4 = 2 rows. Both numbers are at least 1, which keeps the division
// here and those in frameOf defined.
PanelGrid panelGridFor(std::size_t panels, std::size_t columns) {
  const std::size_t n = std::max<std::size_t>(1, panels);
  const std::size_t c = std::max<std::size_t>(1, std::min(columns, n));
  return PanelGrid{c, (n + c - 1) / c};
}

// Panel 5 in 4 columns is column 1 of row 1: x = 270 + 135 = 405 and y = 110 + 296 + 26 + 135 =
// 567. A row is taller than its square by the name line, which lies above the square.
RoseFrame PanelGrid::frameOf(std::size_t i, double calmRadius) const {
  const double x = static_cast<double>(i % columns) * kPanelSpace + kPanelSpace / 2;
  const double y = kHeadingHeight +
                   static_cast<double>(i / columns) * (kPanelSpace + kPanelNameHeight) +
                   kPanelNameHeight + kPanelSpace / 2;
  return RoseFrame{x, y, calmRadius, kPanelOuterRadius, kPanelSpace / 2};
}

RoseCounts roseCountsOf(const SectorTable& table) {
  RoseCounts counts;
  counts.classCount = table.classCount;
  counts.calmCount = table.calmCount;
  counts.observationCount = table.observationCount;
  for (const Sector& s : table.sectors) {
    // s.counts must hold at least classCount entries, as the first classCount are copied. The text
    // after the bearing is the bearing in tens of degrees: 90 gives "9".
    counts.petals.push_back(PetalCounts{
        static_cast<double>(s.bearing), integer(s.bearing / 10), s.codesText(),
        std::vector<std::int64_t>(s.counts.begin(), s.counts.begin() + table.classCount), s.total});
  }
  return counts;
}

std::string renderWindRose(const wfdist::WindRequest& request, const RoseTally& tally,
                           const RoseSetting& setting) {
  std::vector<RoseView> roses;
  double spaceWidth = kRoseSpace;
  double spaceHeight = kRoseSpace;
  if (tally.panels.empty()) {
    roses.push_back(
        RoseView{roseCountsOf(sectorTableOf(tally.whole, request.classCount, setting.sectors)),
                 RoseFrame{kRoseSpace / 2, kHeadingHeight + kRoseSpace / 2, kCalmRadius,
                           kOuterRadius, kRoseSpace / 2},
                 RoseLook::Alone, "", ""});
  } else {
    // Months four to a row, seasons two: a year reads as a calendar.
    const bool seasons = setting.panels == PanelKind::Seasons;
    const PanelGrid grid = panelGridFor(tally.panels.size(), seasons ? 2 : 4);
    spaceWidth = grid.width();
    spaceHeight = grid.height();
    for (std::size_t i = 0; i < tally.panels.size(); ++i) {
      const Panel& p = tally.panels[i];
      roses.push_back(
          RoseView{roseCountsOf(sectorTableOf(p.tally, request.classCount, setting.sectors)),
                   grid.frameOf(i, kPanelCalmRadius), RoseLook::Panel, p.name,
                   panelTitleOf(p, setting.panels)});
    }
  }
  const std::optional<RingScale> shared = sharedScaleOf(roses, setting.scale);
  const std::vector<std::string> lines = legendLines(request, tally, setting);
  const double width = spaceWidth + kLegendWidth;
  // The taller part decides: two month panels side by side end at 110 + 296 = 406, but a legend of
  // 5 classes and 5 lines reaches 424.
  const double height =
      std::max(kHeadingHeight + spaceHeight, legendBottom(request.classCount, lines.size()));

  SvgLines svg;
  // data-rose-space holds the left, top, right and bottom of the roses' area, not its width and
  // height: 0 110 620 730 for a rose alone.
  svg.line(svgOpening(width, height, shared) + " data-classes=\"" + integer(request.classCount) +
           "\" data-sectors=\"" + integer(setting.sectors) + "\" data-observations=\"" +
           integer(tally.whole.observationCount) + "\" data-rose-space=\"0 " +
           svgNumber(kHeadingHeight) + " " + svgNumber(spaceWidth) + " " +
           svgNumber(kHeadingHeight + spaceHeight) + "\">");
  svg.line("<title>" + xmlText(titleOf(request)) + "</title>");
  // SVG paints in document order, so the background must come before the roses or it would cover
  // them.
  svg.line(R"(<rect width="100%" height="100%" fill="#ffffff"/>)");
  svg.append(drawRoses(roses, shared));
  drawHeading(svg, request, setting, width);
  drawLegend(svg, request, setting, lines, spaceWidth + 20);
  svg.line("</svg>");
  return svg.take();
}

}  // namespace windrose
