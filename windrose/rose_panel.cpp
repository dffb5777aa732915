/*
 * Builds the SVG group of one rose, line by line, from its counts, frame and ring scale. drawRose
 * makes a RoseDrawing, whose draw method writes either a framed notice, for a panel without
 * observations, or the full rose. Counts become frequencies through RoseCounts::frequency and then
 * radii through the frame and the scale, so petals and rings share one measure. The steps append
 * to one shared list of SVG lines, and the order of their calls is therefore the order of
 * painting.
 */
#include "windrose/rose_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "wfdist/frequency.h"
#include "windrose/legend.h"
#include "windrose/ring_labels.h"
#include "windrose/svg_writer.h"

namespace windrose {
namespace {

std::string integer(std::int64_t v) {
  return std::to_string(v);
}

std::string pointText(Point p) {
  return svgNumber(p.x) + " " + svgNumber(p.y);
}

// The region between two radii and two bearings, the first bearing before
// the second clockwise.
std::string sectorPath(const RoseFrame& f, const PetalShape& s) {
  // The path runs out along the first bearing, clockwise on the outer arc (sweep flag 1), in along
  // the second bearing and back on the inner arc (sweep flag 0). The large-arc flag is 0, which
  // picks the shorter arc, so the bearings must be less than 180 degrees apart; four petals span
  // 68.4 degrees each.
  const std::string ro = svgNumber(s.outer);
  const std::string ri = svgNumber(s.inner);
  return "M " + pointText(pointAt(f, s.inner, s.fromDegrees)) + " L " +
         pointText(pointAt(f, s.outer, s.fromDegrees)) + " A " + ro + " " + ro + " 0 0 1 " +
         pointText(pointAt(f, s.outer, s.toDegrees)) + " L " +
         pointText(pointAt(f, s.inner, s.toDegrees)) + " A " + ri + " " + ri + " 0 0 0 " +
         pointText(pointAt(f, s.inner, s.fromDegrees)) + " Z";
}

struct Letter {
  std::string text;
  Point at;  // x and baseline
};

// N, E, S and W just outside the outer ring.
std::vector<Letter> compassLetters(const RoseFrame& f, double fontSize) {
  constexpr std::array<std::pair<int, std::string_view>, 4> kPoints{
      {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}}};
  std::vector<Letter> letters;
  for (const auto& [bearing, name] : kPoints) {
    // One font size beyond the ring leaves room for the letter. The point is meant as its middle,
    // so the baseline goes a third of the font size lower.
    const Point p = pointAt(f, f.outerRadius + fontSize, bearing);
    letters.push_back({std::string(name), {p.x, p.y + fontSize / 3}});
  }
  return letters;
}

// Keeps references to the view and the scale, not copies, so both must outlive the object. One
// object serves for one call of draw, which ends by taking the collected lines.
class RoseDrawing {
 public:
  RoseDrawing(const RoseView& rose, const RingScale& scale)
      : rose_(rose), counts_(rose.counts), f_(rose.frame), scale_(scale) {}

  std::string draw() {
    const bool panel = rose_.look == RoseLook::Panel;
    const bool empty = counts_.observationCount == 0;
    // An empty panel draws no scale, so it carries no outer frequency; a rose alone states it even
    // without observations.
    svg_.line("<g class=\"rose\"" +
              (rose_.name.empty() ? std::string() : " data-panel=\"" + xmlText(rose_.name) + "\"") +
              " data-centre-x=\"" + svgNumber(f_.centreX) + "\" data-centre-y=\"" +
              svgNumber(f_.centreY) + "\" data-calm-radius=\"" + svgNumber(f_.calmRadius) +
              "\" data-outer-radius=\"" + svgNumber(f_.outerRadius) + "\" data-observations=\"" +
              integer(counts_.observationCount) + "\"" +
              (panel && empty
                   ? std::string()
                   : " data-outer-frequency=\"" +
                         frequencyText(static_cast<float>(scale_.outerFraction())) + "\"") +
              ">");
    if (panel) drawPanelHeading(empty);
    if (panel && empty) {
      drawEmptyFrame();
    } else {
      const double labelSize = panel ? 10 : 12;
      // The letters are placed first although they are painted last, because the ring labels must
      // keep clear of them. The size here has to match the one given to drawRingLabels and
      // drawCompass, or the boxes kept free would not fit the letters drawn.
      const std::vector<Letter> letters = compassLetters(f_, panel ? 12 : 18);
      drawGrid();
      // Petals cover the grid, the ring labels stay readable on top of the petals, and the calm
      // circle is filled white over whatever reaches its edge.
      drawPetals();
      drawRingLabels(labelSize, letters, panel ? 12 : 18);
      drawCalm();
      drawCompass(letters, panel ? 12 : 18);
    }
    svg_.line("</g>");
    return svg_.take();
  }

 private:
  std::string share(std::int64_t count) const { return percentText(counts_.frequency(count)); }

  // Capped at the number of colours, since drawPetals indexes ClassColours with each class number
  // less one.
  std::int32_t classCount() const {
    return std::min(counts_.classCount, static_cast<std::int32_t>(ClassColours.size()));
  }

  // A petal fills 76% of its share of the circle, 38% on each side of its bearing: with 36 petals
  // that is 3.8 degrees each way, leaving a gap of 2.4. The minimum of 1 avoids a division by zero
  // when there are no petals.
  double halfWidth() const {
    return 0.38 * 360.0 / static_cast<double>(std::max<std::size_t>(1, counts_.petals.size()));
  }

  // Both edges come from cumulative counts, so the outer radius of one segment and the inner
  // radius of the next are the same value and no gap opens between them. A `below` of 0 puts the
  // inner edge on the calm circle.
  PetalShape segmentShape(const PetalCounts& petal, std::int64_t below, std::int64_t upTo) const {
    return PetalShape{f_.radiusOf(counts_.frequency(below), scale_),
                      f_.radiusOf(counts_.frequency(upTo), scale_), petal.bearing - halfWidth(),
                      petal.bearing + halfWidth()};
  }

  void drawPanelHeading(bool empty) {
    // The name and the counts on lines of their own: a season's name lists
    // its months, and one line would run into the next panel.
    svg_.line(svgText(
        f_.centreX, f_.centreY - f_.outerRadius - 40,
        R"( class="panel-name" font-size="15" font-weight="bold" text-anchor="middle" fill="#202020")",
        xmlText(rose_.title)));
    // A line given by the caller replaces the default one and is written even for an empty panel,
    // which is why this stands before the test for empty.
    if (rose_.countsLine) {
      svg_.line(
          svgText(f_.centreX, f_.centreY - f_.outerRadius - 22,
                  R"( class="panel-counts" font-size="11" text-anchor="middle" fill="#404040")",
                  xmlText(*rose_.countsLine)));
      return;
    }
    if (empty) return;
    // The observation count is in whole observations and is printed as it stands, while the calm
    // and variable counts may be in parts and go through share.
    std::string text =
        integer(counts_.observationCount) + " OBS   CALM " + share(counts_.calmCount);
    // Tests whether the count is known, not whether it is above zero: a known count of 0 still
    // prints its share.
    if (counts_.variableCount) text += "   VRB " + share(*counts_.variableCount);
    svg_.line(svgText(f_.centreX, f_.centreY - f_.outerRadius - 22,
                      R"( class="panel-counts" font-size="12" text-anchor="middle" fill="#404040")",
                      text));
  }

  void drawEmptyFrame() {
    const double side = 2 * f_.outerRadius;
    svg_.line("<rect class=\"empty-frame\" x=\"" + svgNumber(f_.centreX - f_.outerRadius) +
              "\" y=\"" + svgNumber(f_.centreY - f_.outerRadius) + "\" width=\"" + svgNumber(side) +
              "\" height=\"" + svgNumber(side) +
              R"(" fill="none" stroke="#b0b0b0" stroke-width="1" stroke-dasharray="4 3"/>)");
    svg_.line(
        svgText(f_.centreX, f_.centreY + 5,
                R"( class="no-observations" font-size="14" text-anchor="middle" fill="#606060")",
                xmlText(rose_.emptyText)));
  }

  void drawGrid() {
    svg_.line(R"(<g class="grid" fill="none" stroke="#b0b0b0" stroke-width="1">)");
    // The step is at least 1, because a spokeDegrees of 0 would keep the loop from ending. Spokes
    // start at the calm circle; a step of 30 draws 12 of them.
    for (int bearing = 0; bearing < 360; bearing += std::max(1, rose_.spokeDegrees)) {
      const Point a = pointAt(f_, f_.calmRadius, bearing);
      const Point b = pointAt(f_, f_.outerRadius, bearing);
      svg_.line("<line x1=\"" + svgNumber(a.x) + "\" y1=\"" + svgNumber(a.y) + "\" x2=\"" +
                svgNumber(b.x) + "\" y2=\"" + svgNumber(b.y) + "\"/>");
    }
    for (std::int32_t i = 1; i <= scale_.count; ++i) {
      svg_.line("<circle class=\"ring\" data-percent=\"" + scale_.labelOf(i) + "\" cx=\"" +
                svgNumber(f_.centreX) + "\" cy=\"" + svgNumber(f_.centreY) + "\" r=\"" +
                svgNumber(f_.radiusOf(scale_.fractionOf(i), scale_)) +
                "\" stroke-dasharray=\"4 3\"/>");
    }
    svg_.line("</g>");
  }

  void drawPetals() {
    svg_.line(R"(<g class="petals">)");
    for (const PetalCounts& petal : counts_.petals) {
      svg_.line("<g class=\"petal\" data-direction=\"" + petal.direction + "\"" +
                (petal.codes.empty() ? std::string() : " data-codes=\"" + petal.codes + "\"") +
                " data-count=\"" + counts_.countText(petal.total) + "\" data-frequency=\"" +
                frequencyText(counts_.frequency(petal.total)) + "\">");
      // Class counts of 3, 5 and 2 give segments from 0 to 3, 3 to 8 and 8 to 10. A class with no
      // counts still writes its path, with equal inner and outer radii, so each petal has the same
      // number of segments.
      std::int64_t below = 0;  // the counts of the classes under this one
      for (std::int32_t k = 1; k <= classCount(); ++k) {
        // Throws when a petal holds fewer counts than classCount(), so the vector must cover every
        // class drawn.
        const std::int64_t count = petal.counts.at(static_cast<std::size_t>(k - 1));
        const PetalShape shape = segmentShape(petal, below, below + count);
        below += count;
        svg_.line("<path class=\"segment\" data-direction=\"" + petal.direction +
                  "\" data-class=\"" + integer(k) + "\" data-count=\"" + counts_.countText(count) +
                  "\" data-frequency=\"" + frequencyText(counts_.frequency(count)) + "\" fill=\"" +
                  std::string(ClassColours[static_cast<std::size_t>(k - 1)]) + "\" d=\"" +
                  sectorPath(f_, shape) + "\"/>");
      }
      svg_.line("</g>");
    }
    svg_.line("</g>");
  }

  void drawRingLabels(double fontSize, const std::vector<Letter>& letters, double letterSize) {
    std::vector<PetalShape> petals;
    for (const PetalCounts& petal : counts_.petals) {
      // For placing labels a petal is one shape over all its classes. Petals of no length cover
      // nothing and are left out.
      const PetalShape shape = segmentShape(petal, 0, petal.total);
      if (shape.outer > shape.inner) petals.push_back(shape);
    }
    std::vector<Box> obstacles;
    for (const Letter& l : letters)
      obstacles.push_back(textBox(l.text, l.at.x, l.at.y, letterSize));
    const RingLabelPlan plan = placeRingLabels(f_, scale_, petals, fontSize, obstacles);
    svg_.line("<g class=\"ring-labels\"" +
              (plan.column ? " data-bearing=\"" + integer(std::lround(*plan.column)) + "\""
                           : std::string()) +
              " font-size=\"" + svgNumber(fontSize) + R"(" fill="#404040" text-anchor="middle")" +
              std::string(kTextHalo) + ">");
    for (const RingLabel& label : plan.labels) {
      svg_.line(svgText(label.x, label.baseline, "", scale_.labelOf(label.ring)));
    }
    svg_.line("</g>");
    if (!plan.unplaced.empty()) {
      // The rings are evenly spaced from the calm circle: their step names
      // those that found no place.
      const double corner = f_.spaceRadius > 0 ? f_.spaceRadius - 8 : f_.outerRadius + 2 * fontSize;
      // The key ends 8 units inside the lower right corner of the rose's own space. When
      // spaceRadius is not set, it goes two font sizes beyond the outer ring instead.
      svg_.line(svgText(f_.centreX + corner, f_.centreY + corner,
                        " class=\"ring-key\" font-size=\"" + svgNumber(fontSize) +
                            R"(" text-anchor="end" fill="#404040")",
                        "RINGS EVERY " + scale_.labelOf(1)));
    }
  }

  void drawCalm() {
    const std::optional<std::int64_t>& variable = counts_.variableCount;
    svg_.line("<g class=\"calm\" data-count=\"" + counts_.countText(counts_.calmCount) +
              "\" data-frequency=\"" + frequencyText(counts_.frequency(counts_.calmCount)) + "\"" +
              (variable ? " data-variable-count=\"" + counts_.countText(*variable) +
                              "\" data-variable-frequency=\"" +
                              frequencyText(counts_.frequency(*variable)) + "\""
                        : std::string()) +
              ">");
    svg_.line("<circle cx=\"" + svgNumber(f_.centreX) + "\" cy=\"" + svgNumber(f_.centreY) +
              "\" r=\"" + svgNumber(f_.calmRadius) +
              R"(" fill="#ffffff" stroke="#606060" stroke-width="1.5"/>)");
    // The texts are those of a circle of 34 scaled to this one.
    const double s = f_.calmRadius / 34;
    // Offset and font size shrink together: a calm radius of 17 gives s = 0.5, so a text of size
    // 11 at offset -4 is drawn at size 5.5 and offset -2.
    auto text = [&](double dy, double size, std::string_view attributes, const std::string& t) {
      svg_.line(svgText(f_.centreX, f_.centreY + dy * s,
                        " font-size=\"" + svgNumber(size * s) + "\"" + std::string(attributes), t));
    };
    constexpr std::string_view kPlain = R"( text-anchor="middle" fill="#404040")";
    constexpr std::string_view kBold = R"( font-weight="bold" text-anchor="middle" fill="#202020")";
    // With a variable share the circle has to hold two shares, so each takes one line in smaller
    // type; otherwise the calm share gets a line to itself under its word.
    if (variable) {
      text(-2, 8.5, kBold, "CALM " + share(counts_.calmCount));
      text(10, 8.5, kPlain, "VRB " + share(*variable));
    } else {
      text(-4, 11, kPlain, "CALM");
      text(12, 13, kBold, share(counts_.calmCount));
    }
    svg_.line("</g>");
  }

  void drawCompass(const std::vector<Letter>& letters, double fontSize) {
    svg_.line("<g class=\"compass\" font-size=\"" + svgNumber(fontSize) +
              R"(" font-weight="bold" fill="#202020" text-anchor="middle">)");
    for (const Letter& l : letters) svg_.line(svgText(l.at.x, l.at.y, "", l.text));
    svg_.line("</g>");
  }

  const RoseView& rose_;
  const RoseCounts& counts_;
  const RoseFrame& f_;
  const RingScale& scale_;
  SvgLines svg_;
};

}  // namespace

// Follows the WCAG contrast formula: each channel is made linear, weighted into a luminance, and
// compared with white, whose luminance is 1. Black gives 1.05 / 0.05 = 21 and white gives 1. The
// offsets 1, 3 and 5 skip the leading "#", so the short form "#rgb" does not work here; a pair
// without hexadecimal digits makes std::stoi throw.
double contrastOnWhite(std::string_view colour) {
  auto channel = [&](std::size_t at) {
    const double c = std::stoi(std::string(colour.substr(at, 2)), nullptr, 16) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  return 1.05 / (luminance + 0.05);
}

// The divisor is in the same parts as the count: 250 observations in eighths make 2000, and a
// count of 100 is 0.05. Values that fit 32 bits go through wfdist's own quotient, so they agree
// with its figures; larger ones are divided in double precision and rounded once to float.
float RoseCounts::frequency(std::int64_t count) const {
  const std::int64_t whole = observationCount * partsPerObservation;
  constexpr std::int64_t kInt32 = std::numeric_limits<std::int32_t>::max();
  if (whole <= kInt32 && count >= 0 && count <= kInt32) {
    return wfdist::toFrequency(static_cast<std::int32_t>(count), static_cast<std::int32_t>(whole));
  }
  return whole == 0 ? 0.0F
                    : static_cast<float>(static_cast<double>(count) / static_cast<double>(whole));
}

// Long division in decimal: 100 eighths give 12 with rest 4, then 40 / 8 = 5 with rest 0, hence
// "12.5". Digits past the sixth place are cut off, not rounded, so 2 thirds read "0.666666". The
// count must not be negative, since a negative remainder would not yield digits.
std::string RoseCounts::countText(std::int64_t count) const {
  const std::int64_t per = std::max<std::int64_t>(1, partsPerObservation);
  std::string text = std::to_string(count / per);
  std::int64_t rest = count % per;
  if (rest == 0) return text;
  // The parts as decimals: exact for halves, quarters and eighths, and to
  // six places for any other part.
  text += '.';
  for (int place = 0; place < 6 && rest != 0; ++place) {
    rest *= 10;
    text += static_cast<char>('0' + rest / per);
    rest %= per;
  }
  return text;
}

// Compares the integer totals and divides just once, so the result is the same quotient that gives
// the longest petal its outer edge.
float RoseCounts::longest() const {
  std::int64_t most = 0;
  for (const PetalCounts& p : petals) most = std::max(most, p.total);
  return frequency(most);
}

// radiusOf has no upper limit, so the scale must reach at least the longest petal or that petal
// would run past the outer ring.
std::string drawRose(const RoseView& rose, const RingScale& scale) {
  return RoseDrawing(rose, scale).draw();
}

}  // namespace windrose
