/*
 * Turns a wind table into one SVG document without changing the table. The cells of a panel become
 * petals in a rose view, the views together settle the ring scale, and windrose's drawing unit
 * paints them. Legend and heading are text derived from the same table, with totals summed over
 * the panels. The legend is drawn first, into a buffer of its own, because its lower end helps
 * decide the picture's height, which the opening tag needs; it is appended after the roses and the
 * heading.
 */
#include "windclim/rose/rose_picture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "windclim/output/table_text.h"
#include "windclim/tally/text_list.h"
#include "windrose/rose.h"
#include "windrose/rose_panel.h"
#include "windrose/svg_writer.h"

namespace windclim {
namespace {

using windrose::svgNumber;
using windrose::svgText;
using windrose::xmlText;

std::string integer(std::int64_t v) {
  return std::to_string(v);
}

// Directional counts are in eighths because an hour may be split between sectors; the other four
// are whole hours and are scaled by kEighths before they are added. With 12 directional eighths, 1
// calm, 1 variable and 1 missing, usableEighths() is 12 + 16 = 28 and hoursEighths() is 36.
struct Totals {
  std::int64_t directionalEighths = 0, calm = 0, variable = 0, missing = 0, inconsistent = 0;
  std::int64_t usableEighths() const { return directionalEighths + (calm + variable) * kEighths; }
  std::int64_t hoursEighths() const {
    return usableEighths() + (missing + inconsistent) * kEighths;
  }
};

Totals totalsOf(const WindTable& t) {
  Totals sum;
  for (const PanelCounts& p : t.panels) {
    sum.directionalEighths += p.directionalEighths();
    sum.calm += p.calm;
    sum.variable += p.variable;
    sum.missing += p.missing;
    sum.inconsistent += p.inconsistent;
  }
  return sum;
}

// Hands windrose the counts in eighths and says so through partsPerObservation. Calm and variable
// are whole hours in the panel, so they are scaled to the same unit; observationCount alone is
// brought back to hours.
windrose::RoseCounts roseCountsOf(const WindTable& t, const PanelCounts& p) {
  const SectorLayout layout(t.shape.sectors, t.shape.split);
  const std::size_t classes = t.shape.classes.count();
  windrose::RoseCounts counts;
  counts.classCount = static_cast<std::int32_t>(classes);
  counts.partsPerObservation = kEighths;
  counts.calmCount = p.calm * kEighths;
  counts.variableCount = p.variable * kEighths;
  counts.observationCount = p.usableEighths() / kEighths;
  for (std::int32_t s = 0; s < t.shape.sectors; ++s) {
    windrose::PetalCounts petal;
    // The double 360.0 keeps the fraction: sector 1 of 16 bears 22.5, where integer division would
    // give 22.
    petal.bearing = s * 360.0 / t.shape.sectors;
    petal.direction = layout.nameOf(s);
    for (std::size_t k = 0; k < classes; ++k) {
      // Cells lie sector by sector with the classes side by side, so with 6 classes sector 1,
      // class 2 is cell 8. The class order must be kept, since colours and legend go by the same
      // index.
      petal.counts.push_back(p.eighths[std::size_t(s) * classes + k]);
      petal.total += petal.counts.back();
    }
    counts.petals.push_back(std::move(petal));
  }
  return counts;
}

// Bands get a prefix because their keys are bare numbers: "00-02" becomes "HOURS 00-02", while
// "DJF" stays as it is.
std::string panelTitle(PanelBy by, const std::string& key) {
  return by == PanelBy::Hour ? "HOURS " + key : key;
}

// "8760 HOURS, 12 MISSING, 0 INCONSISTENT": what the panel's share leaves out.
std::string countsLine(const PanelCounts& p) {
  const std::int64_t hours = p.hoursEighths();
  // The count is in eighths, so the singular is for exactly kEighths, one hour. Missing and
  // inconsistent are whole hours and go through integer() instead of countText().
  return countText(hours) + (hours == kEighths ? " HOUR, " : " HOURS, ") + integer(p.missing) +
         " MISSING, " + integer(p.inconsistent) + " INCONSISTENT";
}

std::string stationsText(const WindTable& t) {
  if (t.stations.empty()) return "NO STATION GIVEN";
  std::string list;
  for (const std::int32_t s : t.stations) {
    char text[16];
    // Numbers are padded to five digits, 3772 giving "03772"; 16 characters hold any 32-bit value
    // with its sign and end mark.
    std::snprintf(text, sizeof text, "%05d", s);
    appendItem(list, text, ", ");
  }
  return (t.stations.size() == 1 ? "STATION " : "STATIONS ") + list;
}

// The years of the --years window, else those of the first and last hours.
std::string periodText(const WindTable& t) {
  std::string text;
  if (t.selection && t.selection->hours.years) {
    text = "YEARS " + windowText(*t.selection->hours.years, 4);
  } else if (t.firstHour && t.lastHour) {
    text = t.firstHour->year == t.lastHour->year
               ? "YEAR " + integer(t.firstHour->year)
               : "YEARS " + integer(t.firstHour->year) + "-" + integer(t.lastHour->year);
  } else {
    text = "NO HOURS";
  }
  // The month and hour windows are added whichever branch chose the years, so they may also follow
  // "NO HOURS".
  if (t.selection && t.selection->hours.months) {
    text += "   MONTHS " + windowText(*t.selection->hours.months, 2);
  }
  if (t.selection && t.selection->hours.hours) {
    text += "   HOURS " + windowText(*t.selection->hours.hours, 2);
  }
  return text;
}

// How the directions went into the sectors, on two lines.
std::array<std::string, 2> splitText(const WindTable& t) {
  // Tested before the split, because directions in degrees go whole to one sector whatever the
  // split setting says.
  if (t.resolution == DirectionResolution::Degrees) {
    return {"DIRECTIONS IN DEGREES,", "EACH TO ITS SECTOR"};
  }
  // With 8 or 16 sectors some edges cut through a code's ten degrees: the edge at 22.5 divides 15
  // to 25 into 6 and 2 eighths, the one at 11.25 divides 5 to 15 into 5 and 3. With 12 sectors the
  // edges (15, 45 and so on) are also edges of the code intervals, so both splits give the same
  // result.
  const bool splits = t.shape.sectors == 8 || t.shape.sectors == 16;
  if (!splits) return {"TEN-DEGREE CODES,", "EACH WHOLE IN ITS SECTOR"};
  return t.shape.split == Split::Proportional
             ? std::array<std::string, 2>{"TEN-DEGREE CODES SPLIT", t.shape.sectors == 8
                                                                        ? "IN PROPORTION (QUARTERS)"
                                                                        : "IN PROPORTION (EIGHTHS)"}
             : std::array<std::string, 2>{"TEN-DEGREE CODES WHOLE TO",
                                          "THE SECTOR OF THEIR CENTRE"};
}

// Both arguments are in eighths. When percentText() gives no text, the parentheses are left out
// too.
std::string shareText(std::int64_t eighths, std::int64_t usableEighths) {
  const std::string percent = percentText(eighths, usableEighths);
  return countText(eighths) + (percent.empty() ? std::string() : " (" + percent + "%)");
}

// Calm and variable are multiplied by kEighths to fit shareText(); missing and inconsistent are no
// part of the usable hours and so carry no percent. The empty string is a spacer for drawLegend().
std::vector<std::string> legendLines(const WindTable& t) {
  const Totals sum = totalsOf(t);
  const std::int64_t usable = sum.usableEighths();
  const std::string degrees = degreesText(360.0 / t.shape.sectors);
  std::vector<std::string> lines{
      integer(t.shape.sectors) + " SECTORS OF " + degrees + " DEGREES",
      splitText(t)[0],
      splitText(t)[1],
      "",
      "HOURS SELECTED " + countText(sum.hoursEighths()),
      "DIRECTIONAL " + shareText(sum.directionalEighths, usable),
      "CALM " + shareText(sum.calm * kEighths, usable),
      "VARIABLE " + shareText(sum.variable * kEighths, usable),
      "MISSING " + integer(sum.missing),
      "INCONSISTENT " + integer(sum.inconsistent),
      "PERCENT OF THE USABLE HOURS",
      "(DIRECTIONAL, CALM, VARIABLE)",
  };
  if (t.selection && t.selection->calmBelow) {
    lines.push_back("CALM: BELOW " + decimalText(*t.selection->calmBelow) + " " +
                    std::string(nameOf(t.shape.units)));
  }
  if (t.firstHour && t.lastHour) {
    lines.push_back("FIRST HOUR " + hourText(*t.firstHour));
    lines.push_back("LAST HOUR " + hourText(*t.lastHour));
  }
  if (usable == 0) lines.push_back("NO USABLE HOURS");
  return lines;
}

// The calm circles are larger than windrose's: they hold the variable
// share as well.
constexpr double kAloneCalm = 40;
constexpr double kPanelCalm = 28;

constexpr double kLegendTop = windrose::kHeadingHeight + 40;
constexpr double kSwatchStep = 26;
constexpr double kLegendLineStep = 20;

// Returns the y at which the legend ends, margin included, so that the caller can make the picture
// tall enough. Six classes and 14 lines end 6 * 26 + 24 + 14 * 20 + 20 = 480 below kLegendTop.
double drawLegend(windrose::SvgLines& svg, const WindTable& t,
                  const std::vector<std::string>& lines, double x) {
  double y = kLegendTop;
  svg.line(R"(<g class="legend" font-size="13" fill="#202020">)");
  svg.line(svgText(x, y, R"( font-weight="bold")",
                   "WIND SPEED (" + xmlText(nameOf(t.shape.units)) + ")"));
  // The fastest class on top, as the petals stack outwards.
  const std::size_t classes = t.shape.classes.count();
  // k is unsigned and counts from 1, so the loop ends before it could wrap below zero; colours and
  // labels are therefore taken at k - 1. The class count must not exceed maxRoseClasses(), or the
  // colour index runs past the array.
  for (std::size_t k = classes; k >= 1; --k) {
    y += kSwatchStep;
    svg.line("<rect class=\"swatch\" data-class=\"" + integer(std::int64_t(k)) + "\" x=\"" +
             svgNumber(x) + "\" y=\"" + svgNumber(y - 14) +
             "\" width=\"18\" height=\"18\" fill=\"" + std::string(windrose::ClassColours[k - 1]) +
             R"(" stroke="#606060" stroke-width="0.5"/>)");
    svg.line(svgText(x + 26, y, "", xmlText(classLabel(t.shape.classes, k - 1))));
  }
  y += 24;
  for (const std::string& text : lines) {
    y += kLegendLineStep;
    // An empty line has already moved y, which leaves the gap without writing an element.
    if (!text.empty()) svg.line(svgText(x, y, " class=\"legend-line\"", xmlText(text)));
  }
  svg.line("</g>");
  return y + 20;
}

// Centres on the width of the whole picture, legend column included, not on the roses alone.
void drawHeading(windrose::SvgLines& svg, const WindTable& t, double width) {
  const double x = width / 2;
  svg.line(R"(<g class="heading" text-anchor="middle" fill="#202020">)");
  svg.line(svgText(x, 42, R"( class="title" font-size="24" font-weight="bold")",
                   "WIND CLIMATE, " + xmlText(stationsText(t))));
  svg.line(svgText(x, 72, R"( class="period" font-size="16")", xmlText(periodText(t))));
  svg.line(svgText(x, 96, R"( font-size="13" fill="#505050")",
                   "WIND FREQUENCY BY THE DIRECTION FROM WHICH THE WIND IS BLOWING"));
  svg.line("</g>");
}

}  // namespace

// Each class needs a colour of its own, so the size of the palette is the limit; callers must
// check a table against it before roseSvg().
std::size_t maxRoseClasses() {
  return windrose::ClassColours.size();
}

std::string roseSvg(const WindTable& table, windrose::PanelScale scale) {
  using namespace windrose;
  const PanelBy by = table.shape.by;
  // Chosen so that spokes fall on sector centres: every 30 degrees for 12 or 36 sectors, every 45
  // for 8 or 16.
  const std::int32_t spokes = table.shape.sectors % 12 == 0 ? 30 : 45;
  std::vector<RoseView> roses;
  double spaceWidth = kRoseSpace;
  double spaceHeight = kRoseSpace;
  if (by == PanelBy::None) {
    for (const PanelCounts& p : table.panels) {
      RoseView view{roseCountsOf(table, p),
                    RoseFrame{kRoseSpace / 2, kHeadingHeight + kRoseSpace / 2, kAloneCalm,
                              kOuterRadius, kRoseSpace / 2},
                    RoseLook::Alone, "", ""};
      view.spokeDegrees = spokes;
      roses.push_back(std::move(view));
    }
  } else {
    // Seasons two to a row, the others four: a year reads as a calendar.
    const PanelGrid grid = panelGridFor(table.panels.size(), by == PanelBy::Season ? 2 : 4);
    spaceWidth = grid.width();
    spaceHeight = grid.height();
    for (std::size_t i = 0; i < table.panels.size(); ++i) {
      const PanelCounts& p = table.panels[i];
      RoseView view{roseCountsOf(table, p), grid.frameOf(i, kPanelCalm), RoseLook::Panel, p.key,
                    panelTitle(by, p.key)};
      // A panel with no hours keeps an empty counts line. The empty text tells that case from a
      // panel whose hours are all missing or inconsistent.
      if (p.hoursEighths() > 0) view.countsLine = countsLine(p);
      view.emptyText = p.hoursEighths() == 0 ? "NO HOURS" : "NO USABLE HOURS";
      view.spokeDegrees = spokes;
      roses.push_back(std::move(view));
    }
  }
  // Needs the finished list of views, as a common scale depends on all of them; the same value
  // goes to the opening tag and to drawRoses().
  const std::optional<RingScale> shared = sharedScaleOf(roses, scale);
  const std::vector<std::string> lines = legendLines(table);

  SvgLines legend;
  const double legendBottom = drawLegend(legend, table, lines, spaceWidth + 20);
  const double width = spaceWidth + kLegendWidth;
  // Many classes or lines can make the legend longer than the roses, so the taller of the two sets
  // the height.
  const double height = std::max(kHeadingHeight + spaceHeight, legendBottom);
  const Totals sum = totalsOf(table);

  SvgLines svg;
  // svgOpening() leaves its tag open: the data attributes are added to it here and the last string
  // closes it.
  svg.line(svgOpening(width, height, shared) + " data-classes=\"" +
           integer(std::int64_t(table.shape.classes.count())) + "\" data-sectors=\"" +
           integer(table.shape.sectors) + "\" data-hours=\"" + countText(sum.hoursEighths()) +
           "\" data-usable=\"" + countText(sum.usableEighths()) + "\" data-missing=\"" +
           integer(sum.missing) + "\" data-inconsistent=\"" + integer(sum.inconsistent) + "\">");
  svg.line("<title>" + xmlText("Wind climate, " + stationsText(table)) + "</title>");
  // SVG paints in document order, so the white ground must come before the roses, heading and
  // legend.
  svg.line(R"(<rect width="100%" height="100%" fill="#ffffff"/>)");
  svg.append(drawRoses(roses, shared));
  drawHeading(svg, table, width);
  svg.append(legend.take());
  svg.line("</svg>");
  return svg.take();
}

}  // namespace windclim
