#include "windrose/rose.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <system_error>
#include <vector>

#include "wfdist/frequency.h"
#include "windrose/calendar.h"

namespace windrose {
namespace {

// A coordinate or length with two decimals, never "-0.00".
std::string number(double v) {
  if (std::fabs(v) < 0.005) v = 0;
  std::array<char, 64> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return "0";
  return std::string(buffer.data(), end);
}

std::string integer(std::int64_t v) { return std::to_string(v); }

struct Point {
  double x;
  double y;
};

// A point at a radius and a compass bearing in degrees: north up, clockwise.
Point at(const RoseFrame& frame, double radius, double bearingDegrees) {
  const double a = bearingDegrees * std::numbers::pi / 180.0;
  return {frame.centreX + radius * std::sin(a), frame.centreY - radius * std::cos(a)};
}

std::string pointText(Point p) { return number(p.x) + " " + number(p.y); }

// The region between two radii and two bearings, the first bearing before
// the second clockwise.
std::string sectorPath(const RoseFrame& f, double inner, double outer, double fromDegrees,
                       double toDegrees) {
  const std::string ro = number(outer);
  const std::string ri = number(inner);
  return "M " + pointText(at(f, inner, fromDegrees)) + " L " + pointText(at(f, outer, fromDegrees)) +
         " A " + ro + " " + ro + " 0 0 1 " + pointText(at(f, outer, toDegrees)) + " L " +
         pointText(at(f, inner, toDegrees)) + " A " + ri + " " + ri + " 0 0 0 " +
         pointText(at(f, inner, fromDegrees)) + " Z";
}

std::string percentText(float frequency) {
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       static_cast<double>(frequency) * 100.0,
                                       std::chars_format::fixed, 2);
  return (ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0")) + "%";
}

std::string ringLabel(std::int32_t tenths) {
  std::string text = integer(tenths / 10);
  if (tenths % 10 != 0) text += "." + integer(tenths % 10);
  return text + "%";
}

class Svg {
 public:
  void line(const std::string& text) {
    out_ += text;
    out_ += '\n';
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

constexpr std::string_view kHalo = R"( stroke="#ffffff" stroke-width="3" paint-order="stroke")";

std::string textAt(double x, double y, std::string_view attributes, const std::string& text) {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\"" + std::string(attributes) + ">" +
         text + "</text>";
}

// One rose to draw: its table, where it stands, and its name as a panel.
struct RoseView {
  SectorTable table;
  RoseFrame frame;
  std::string panelName;  // empty for the whole window
  std::string panelTitle;  // the name, with the months of a season cut by the window
};

// "DJF", or "DJF (JAN, FEB)" for a season of which the window holds a part,
// its months in calendar order.
std::string panelTitleOf(const Panel& p, PanelKind kind) {
  if (kind != PanelKind::Seasons || p.months.size() == 3) return p.name;
  std::vector<std::int32_t> months = p.months;
  std::sort(months.begin(), months.end());
  std::string list;
  for (const std::int32_t m : months) {
    if (!list.empty()) list += ", ";
    list += monthNameOf(m);
  }
  return p.name + " (" + list + ")";
}

void drawGrid(Svg& svg, const RoseFrame& f, const RingScale& scale) {
  svg.line(R"(<g class="grid" fill="none" stroke="#b0b0b0" stroke-width="1">)");
  for (int bearing = 0; bearing < 360; bearing += 30) {
    const Point a = at(f, f.calmRadius, bearing);
    const Point b = at(f, f.outerRadius, bearing);
    svg.line("<line x1=\"" + number(a.x) + "\" y1=\"" + number(a.y) + "\" x2=\"" + number(b.x) +
             "\" y2=\"" + number(b.y) + "\"/>");
  }
  for (std::int32_t i = 1; i <= scale.count; ++i) {
    const float fraction = static_cast<float>(i * scale.stepTenths / 1000.0);
    svg.line("<circle class=\"ring\" data-percent=\"" + ringLabel(i * scale.stepTenths) +
             "\" cx=\"" + number(f.centreX) + "\" cy=\"" + number(f.centreY) + "\" r=\"" +
             number(f.radiusOf(fraction, scale)) + "\" stroke-dasharray=\"4 3\"/>");
  }
  svg.line("</g>");
}

void drawRingLabels(Svg& svg, const RoseView& rose, const RingScale& scale, double fontSize) {
  const double bearing = emptiestQuarterBearing(rose.table);
  svg.line("<g class=\"ring-labels\" data-bearing=\"" + integer(static_cast<int>(bearing)) +
           "\" font-size=\"" + number(fontSize) + R"(" fill="#404040" text-anchor="middle")" +
           std::string(kHalo) + ">");
  for (std::int32_t i = 1; i <= scale.count; ++i) {
    const float fraction = static_cast<float>(i * scale.stepTenths / 1000.0);
    const Point p = at(rose.frame, rose.frame.radiusOf(fraction, scale), bearing);
    svg.line(textAt(p.x, p.y + fontSize / 3, "", ringLabel(i * scale.stepTenths)));
  }
  svg.line("</g>");
}

void drawCompass(Svg& svg, const RoseFrame& f, double fontSize) {
  constexpr std::array<std::pair<int, std::string_view>, 4> kPoints{
      {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}}};
  svg.line("<g class=\"compass\" font-size=\"" + number(fontSize) +
           R"(" font-weight="bold" fill="#202020" text-anchor="middle">)");
  for (const auto& [bearing, name] : kPoints) {
    const Point p = at(f, f.outerRadius + fontSize, bearing);
    svg.line(textAt(p.x, p.y + fontSize / 3, "", std::string(name)));
  }
  svg.line("</g>");
}


void drawPetals(Svg& svg, const RoseView& rose, const RingScale& scale, std::int32_t sectors) {
  const SectorTable& t = rose.table;
  const double halfWidth = 0.38 * 360.0 / sectors;
  svg.line(R"(<g class="petals">)");
  for (const Sector& sector : t.sectors) {
    const std::string direction = integer(sector.bearing / 10);
    svg.line("<g class=\"petal\" data-direction=\"" + direction + "\" data-codes=\"" +
             sector.codesText() + "\" data-count=\"" + integer(sector.total) +
             "\" data-frequency=\"" + frequencyText(t.frequency(sector.total)) + "\">");
    std::int32_t below = 0;  // the counts of the classes under this one
    for (std::int32_t k = 1; k <= t.classCount; ++k) {
      const std::int32_t count = sector.counts[static_cast<std::size_t>(k - 1)];
      const double inner = rose.frame.radiusOf(t.frequency(below), scale);
      const double outer = rose.frame.radiusOf(t.frequency(below + count), scale);
      below += count;
      svg.line("<path class=\"segment\" data-direction=\"" + direction + "\" data-class=\"" +
               integer(k) + "\" data-count=\"" + integer(count) + "\" data-frequency=\"" +
               frequencyText(t.frequency(count)) + "\" fill=\"" +
               std::string(ClassColours[static_cast<std::size_t>(k - 1)]) + "\" d=\"" +
               sectorPath(rose.frame, inner, outer, sector.bearing - halfWidth,
                          sector.bearing + halfWidth) +
               "\"/>");
    }
    svg.line("</g>");
  }
  svg.line("</g>");
}

void drawCalm(Svg& svg, const RoseView& rose, bool withText) {
  const SectorTable& t = rose.table;
  const RoseFrame& f = rose.frame;
  const float calm = t.frequency(t.calmCount);
  svg.line("<g class=\"calm\" data-count=\"" + integer(t.calmCount) + "\" data-frequency=\"" +
           frequencyText(calm) + "\">");
  svg.line("<circle cx=\"" + number(f.centreX) + "\" cy=\"" + number(f.centreY) + "\" r=\"" +
           number(f.calmRadius) + R"(" fill="#ffffff" stroke="#606060" stroke-width="1.5"/>)");
  if (withText) {
    svg.line(textAt(f.centreX, f.centreY - 4,
                    R"( font-size="11" text-anchor="middle" fill="#404040")", "CALM"));
    svg.line(textAt(f.centreX, f.centreY + 12,
                    R"( font-size="13" font-weight="bold" text-anchor="middle" fill="#202020")",
                    percentText(calm)));
  }
  svg.line("</g>");
}

void drawRose(Svg& svg, const RoseView& rose, const RingScale& scale, std::int32_t sectors) {
  const bool panel = !rose.panelName.empty();
  const RoseFrame& f = rose.frame;
  svg.line("<g class=\"rose\"" +
           (panel ? " data-panel=\"" + rose.panelName + "\"" : std::string()) +
           " data-centre-x=\"" + number(f.centreX) + "\" data-centre-y=\"" + number(f.centreY) +
           "\" data-calm-radius=\"" + number(f.calmRadius) + "\" data-outer-radius=\"" +
           number(f.outerRadius) + "\" data-observations=\"" +
           integer(rose.table.observationCount) + "\">");
  if (panel) {
    // The name and the counts on lines of their own: a season's name lists
    // its months, and one line would run into the next panel.
    svg.line(textAt(f.centreX, f.centreY - f.outerRadius - 40,
                    R"( class="panel-name" font-size="15" font-weight="bold" text-anchor="middle" fill="#202020")",
                    rose.panelTitle));
    svg.line(textAt(f.centreX, f.centreY - f.outerRadius - 22,
                    R"( class="panel-counts" font-size="12" text-anchor="middle" fill="#404040")",
                    integer(rose.table.observationCount) + " OBS   CALM " +
                        percentText(rose.table.frequency(rose.table.calmCount))));
  }
  drawGrid(svg, f, scale);
  drawPetals(svg, rose, scale, sectors);
  drawRingLabels(svg, rose, scale, panel ? 10 : 12);
  drawCalm(svg, rose, !panel);
  drawCompass(svg, f, panel ? 12 : 18);
  svg.line("</g>");
}

void drawHeading(Svg& svg, const wfdist::WindRequest& request, const RoseSetting& setting,
                 double width) {
  const double x = width / 2;
  svg.line(R"(<g class="heading" text-anchor="middle" fill="#202020">)");
  svg.line(textAt(x, 42, R"( class="title" font-size="24" font-weight="bold")",
                  xmlText(titleOf(request))));
  svg.line(textAt(x, 72, R"( class="window" font-size="16")",
                  "STATION " + stationText(request.requestedStation) + "   YEAR " +
                      integer(setting.year) + "   " + monthWindowText(request)));
  svg.line(textAt(x, 96, R"( font-size="13" fill="#505050")",
                  "WIND FREQUENCY DISTRIBUTION, DIRECTION FROM WHICH THE WIND IS BLOWING"));
  svg.line("</g>");
}

// The lines of the legend under the classes.
std::vector<std::string> legendLines(const wfdist::WindRequest& request, const RoseTally& tally,
                                     const RoseSetting& setting) {
  const wfdist::WindTally& whole = tally.whole;
  std::vector<std::string> lines{
      "PERIOD " + periodText(request, setting),
      "OBSERVATIONS " + integer(whole.observationCount),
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
    const CardPlace& first = *tally.firstInconsistent;
    lines.push_back("FIRST: LINE " + integer(first.line) + ", STATION " +
                    stationText(first.station));
    lines.push_back("  " + xmlText(cardDateText(first, setting.fullYear(first.year))));
  }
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

double legendBottom(std::int32_t classCount, std::size_t lines) {
  return kLegendTop + kSwatchStep * classCount + 24 + kLegendLineStep * static_cast<double>(lines) + 20;
}

void drawLegend(Svg& svg, const wfdist::WindRequest& request, const RoseSetting& setting,
                const std::vector<std::string>& lines, double x) {
  double y = kLegendTop;
  svg.line(R"(<g class="legend" font-size="13" fill="#202020">)");
  svg.line(textAt(x, y, R"( font-weight="bold")",
                  "WIND SPEED (" + xmlText(setting.unit.name) + ")"));
  // The fastest class on top, as the petals stack outwards.
  for (std::int32_t k = request.classCount; k >= 1; --k) {
    y += kSwatchStep;
    svg.line("<rect class=\"swatch\" data-class=\"" + integer(k) + "\" x=\"" + number(x) +
             "\" y=\"" + number(y - 14) + "\" width=\"18\" height=\"18\" fill=\"" +
             std::string(ClassColours[static_cast<std::size_t>(k - 1)]) +
             R"(" stroke="#606060" stroke-width="0.5"/>)");
    svg.line(textAt(x + 26, y, "", xmlText(classLabel(request, k, setting.unit))));
  }
  y += 24;
  for (const std::string& text : lines) {
    y += kLegendLineStep;
    svg.line(textAt(x, y, " class=\"legend-line\"", text));
  }
  svg.line("</g>");
}

}  // namespace

double contrastOnWhite(std::string_view colour) {
  auto channel = [&](std::size_t at) {
    const double c = std::stoi(std::string(colour.substr(at, 2)), nullptr, 16) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  return 1.05 / (luminance + 0.05);
}

RingScale ringScaleFor(float longest) {
  static constexpr std::array<std::int32_t, 10> kSteps{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  const double needTenths = std::max(0.0, static_cast<double>(longest) * 1000.0);
  for (const std::int32_t step : kSteps) {
    const double rings = std::ceil(needTenths / step - 1e-6);
    if (rings <= 5) return RingScale{step, std::max<std::int32_t>(1, static_cast<std::int32_t>(rings))};
  }
  return RingScale{1000, 1};
}

double RoseFrame::radiusOf(float frequency, const RingScale& scale) const {
  const double f = std::max(0.0, static_cast<double>(frequency));
  return calmRadius + (outerRadius - calmRadius) * f / scale.outerFraction();
}

double emptiestQuarterBearing(const SectorTable& table) {
  // Quarter q holds the sectors whose centre lies in (90q, 90q + 90].
  std::array<std::int32_t, 4> longest{};
  std::array<std::int64_t, 4> sum{};
  for (const Sector& s : table.sectors) {
    const std::size_t q = static_cast<std::size_t>(((s.bearing + 359) % 360) / 90);
    longest[q] = std::max(longest[q], s.total);
    sum[q] += s.total;
  }
  constexpr std::array<std::size_t, 4> kPreference{1, 0, 2, 3};  // SE, NE, SW, NW
  std::size_t best = kPreference[0];
  for (const std::size_t q : kPreference) {
    if (longest[q] < longest[best] || (longest[q] == longest[best] && sum[q] < sum[best])) best = q;
  }
  return 45.0 + 90.0 * static_cast<double>(best);
}

std::string xmlText(std::string_view raw) {
  while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += (c >= 0x20 && c <= 0x7e) ? c : '?';
    }
  }
  return out;
}

std::string renderWindRose(const wfdist::WindRequest& request, const RoseTally& tally,
                           const RoseSetting& setting) {
  std::vector<RoseView> roses;
  double spaceWidth = kRoseSpace;
  double spaceHeight = kRoseSpace;
  if (tally.panels.empty()) {
    roses.push_back(RoseView{sectorTableOf(tally.whole, request.classCount, setting.sectors),
                             RoseFrame{kRoseSpace / 2, kHeadingHeight + kRoseSpace / 2,
                                       kCalmRadius, kOuterRadius},
                             "", ""});
  } else {
    // Months four to a row, seasons two: a year reads as a calendar.
    const bool seasons = setting.panels == PanelKind::Seasons;
    const std::size_t columns = std::min<std::size_t>(seasons ? 2 : 4, tally.panels.size());
    const std::size_t rows = (tally.panels.size() + columns - 1) / columns;
    const double cellHeight = kPanelSpace + kPanelNameHeight;
    spaceWidth = static_cast<double>(columns) * kPanelSpace;
    spaceHeight = static_cast<double>(rows) * cellHeight;
    for (std::size_t i = 0; i < tally.panels.size(); ++i) {
      const Panel& p = tally.panels[i];
      const double x = static_cast<double>(i % columns) * kPanelSpace + kPanelSpace / 2;
      const double y = kHeadingHeight + static_cast<double>(i / columns) * cellHeight +
                       kPanelNameHeight + kPanelSpace / 2;
      roses.push_back(RoseView{sectorTableOf(p.tally, request.classCount, setting.sectors),
                               RoseFrame{x, y, kPanelCalmRadius, kPanelOuterRadius}, p.name,
                               panelTitleOf(p, setting.panels)});
    }
  }
  float longest = 0;
  for (const RoseView& r : roses) longest = std::max(longest, r.table.longest());
  const RingScale scale = ringScaleFor(longest);  // one scale for every rose
  const std::vector<std::string> lines = legendLines(request, tally, setting);
  const double width = spaceWidth + kLegendWidth;
  const double height =
      std::max(kHeadingHeight + spaceHeight, legendBottom(request.classCount, lines.size()));

  Svg svg;
  svg.line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  svg.line(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" + number(width) +
           "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
           number(height) + "\" font-family=\"sans-serif\" data-outer-frequency=\"" +
           frequencyText(static_cast<float>(scale.outerFraction())) + "\" data-classes=\"" +
           integer(request.classCount) + "\" data-sectors=\"" + integer(setting.sectors) +
           "\" data-observations=\"" + integer(tally.whole.observationCount) +
           "\" data-rose-space=\"0 " + number(kHeadingHeight) + " " + number(spaceWidth) + " " +
           number(kHeadingHeight + spaceHeight) + "\">");
  svg.line("<title>" + xmlText(titleOf(request)) + "</title>");
  svg.line(R"(<rect width="100%" height="100%" fill="#ffffff"/>)");
  for (const RoseView& rose : roses) drawRose(svg, rose, scale, setting.sectors);
  drawHeading(svg, request, setting, width);
  drawLegend(svg, request, setting, lines, spaceWidth + 20);
  svg.line("</svg>");
  return svg.take();
}

}  // namespace windrose
