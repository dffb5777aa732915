// The wind rose picture, drawn from tallies made by hand: its numbers, its
// scale, its texts and that it stays well-formed plain text.
#include "windrose/rose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "wfdist/frequency.h"
#include "windrose/calendar.h"
#include "windrose/sectors.h"
#include "windrose/table_output.h"

namespace {

// Checks the numbers, labels and scales behind the wind rose one function at a time, and then
// whole pictures as SVG text. A picture test builds a request with requestWith, fills a tally by
// hand, renders both with a setting of fixed year, and reads the result back through tagsOf,
// attributeOf and attributes, which search the text by class and attribute name. panelOf and
// panelPicture do the same for pictures of several roses. In the joint counts a direction code
// stands in row code + 1, and adjustClassLimits has to run after the limits of a request are set
// or changed.
wfdist::WindRequest requestWith(std::int32_t classCount, std::string_view title = "ROSE TEST") {
  wfdist::WindRequest r;
  // The title is a field of fixed width: blanks fill it first, and a longer title is cut at its
  // end.
  std::fill(r.title.begin(), r.title.end(), ' ');
  std::copy_n(title.begin(), std::min(title.size(), r.title.size()), r.title.begin());
  r.requestedStation = 93721;
  r.requestedYear = 88;
  r.firstMonth = 1;
  r.lastMonth = 3;
  r.classCount = classCount;
  const std::array<float, 5> typed{1.5f, 3.1f, 5.1f, 8.2f, 10.8f};
  // Limits count from 1 and the array from 0. The five limits are set whatever the class count,
  // and adjustClassLimits then fits them to it.
  for (std::int32_t k = 1; k <= 5; ++k) r.limits.limit(k) = typed[static_cast<std::size_t>(k - 1)];
  wfdist::adjustClassLimits(r);
  return r;
}

// The tags of the elements whose class is `cls`, in order.
std::vector<std::string> tagsOf(const std::string& svg, const std::string& cls) {
  std::vector<std::string> tags;
  // The leading blank and the closing quote make the match exact: looking for "ring" does not find
  // the class "ring-labels".
  const std::string marker = " class=\"" + cls + "\"";
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    // A tag runs to the next '>', which holds only while attribute values have that character
    // escaped. Closing tags are cut out too, but carry no class and drop out below.
    const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
    if (tag.find(marker) != std::string::npos) tags.push_back(tag);
  }
  return tags;
}

// The value of one attribute of a tag, or "" when it has none.
std::string attributeOf(const std::string& tag, const std::string& name) {
  // The blank before the name keeps a short name from matching the end of a longer one: "d" finds
  // the path data and not an id.
  const std::string start = " " + name + "=\"";
  const std::size_t at = tag.find(start);
  if (at == std::string::npos) return "";
  const std::size_t from = at + start.size();
  return tag.substr(from, tag.find('"', from) - from);
}

// All values of one attribute on the elements whose class is `cls`, in order.
std::vector<std::string> attributes(const std::string& svg, const std::string& cls,
                                    const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& tag : tagsOf(svg, cls)) {
    const std::string value = attributeOf(tag, name);
    // An element without the attribute is skipped, so positions in the result match those of
    // tagsOf only when the elements of the class have a value for it.
    if (!value.empty()) found.push_back(value);
  }
  return found;
}

TEST(FrequencyText, SixDecimalsAsTheReportRoundsThem) {
  EXPECT_EQ(windrose::frequencyText(0.25f), "0.250000");
  EXPECT_EQ(windrose::frequencyText(0.0f), "0.000000");
  EXPECT_EQ(windrose::frequencyText(1.0f), "1.000000");
  // 0.0078125 is 2^-7 and exact in a float, so this is a true tie; rounding to the even digit
  // would give 0.007812.
  EXPECT_EQ(windrose::frequencyText(0.0078125f), "0.007813");  // a tie rounds away from zero
  EXPECT_EQ(windrose::frequencyText(0.0000025f), "0.000002");  // stored slightly below
  EXPECT_EQ(windrose::frequencyText(wfdist::toFrequency(1, 3)), "0.333333");
  EXPECT_EQ(windrose::frequencyText(wfdist::toFrequency(2, 3)), "0.666667");
}

// Steps are in tenths of a percent, so 10 is 1%. The step is the smallest that reaches the longest
// petal in five rings or fewer: 5.1% would need six rings of 1% and gets three of 2%. With nothing
// to draw there is still one ring, at 0.1%.
TEST(RingScale, StepsOfOneTwoFiveWithAtMostFiveRings) {
  struct Case {
    float longest;
    std::int32_t stepTenths;
    std::int32_t count;
  };
  for (const Case c :
       {Case{0.0f, 1, 1}, Case{0.0004f, 1, 1}, Case{0.004f, 1, 4}, Case{0.04f, 10, 4},
        Case{0.039377f, 10, 4}, Case{0.05f, 10, 5}, Case{0.051f, 20, 3}, Case{0.25f, 50, 5},
        Case{0.3f, 100, 3}, Case{1.0f, 200, 5}}) {
    const windrose::RingScale s = windrose::ringScaleFor(c.longest);
    EXPECT_EQ(s.stepTenths, c.stepTenths) << c.longest;
    EXPECT_EQ(s.count, c.count) << c.longest;
    // The margin is for values such as 0.05f and 0.3f, which are stored slightly above their
    // decimals and still get rings ending at 5% and 30%.
    EXPECT_GE(s.outerFraction() + 1e-6, c.longest);
  }
}

TEST(RingScale, RadiusRunsFromTheCalmCircleToTheOuterRing) {
  // Four rings of 1% put the outer ring at 4%. The radius grows evenly from the calm circle, not
  // from the centre, so 2% lies halfway between the two circles.
  const windrose::RingScale s{10, 4};
  const windrose::RoseFrame f{300, 400, windrose::kCalmRadius, windrose::kOuterRadius};
  EXPECT_DOUBLE_EQ(f.radiusOf(0.0f, s), windrose::kCalmRadius);
  EXPECT_NEAR(f.radiusOf(0.04f, s), windrose::kOuterRadius, 1e-4);
  EXPECT_NEAR(f.radiusOf(0.02f, s), (windrose::kCalmRadius + windrose::kOuterRadius) / 2, 1e-4);
}

TEST(XmlText, ReservedAndUnprintableCharactersAreMadeSafe) {
  EXPECT_EQ(windrose::xmlText("A & B <C> \"D\" 'E'   "),
            "A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;");
  // The length is given because the text holds bytes outside plain ASCII; each of the control
  // characters, the tab included, and the byte 0xe9 becomes one question mark.
  EXPECT_EQ(windrose::xmlText(std::string_view("X\x01Y\tZ\xe9", 6)), "X?Y?Z?");
  EXPECT_EQ(windrose::xmlText("      "), "");
  EXPECT_EQ(windrose::jsonString(std::string_view("A\"B\\C\x01\xe9", 7)), "\"A\\\"B\\\\C??\"");
}

TEST(ClassLabel, LimitsOfTheRequestInTheUnitChosen) {
  // Six classes have five limits between them: the first class lies below limit 1, the last from
  // limit 5 up, and the others between two neighbours.
  const wfdist::WindRequest six = requestWith(6);
  const windrose::SpeedUnit mps = windrose::MetresPerSecond;
  EXPECT_EQ(windrose::classLabel(six, 1, mps), "<1.5");
  EXPECT_EQ(windrose::classLabel(six, 2, mps), "1.5-3.1");
  EXPECT_EQ(windrose::classLabel(six, 5, mps), "8.2-10.8");
  EXPECT_EQ(windrose::classLabel(six, 6, mps), ">=10.8");
  EXPECT_EQ(windrose::classLabel(requestWith(1), 1, mps), "all");
  // Two classes: the last class's bound is limit 2, the copy of limit 1.
  EXPECT_EQ(windrose::classLabel(requestWith(2), 2, mps), ">=1.5");

  // The limits change after requestWith has adjusted them, so the adjustment is run again before
  // the labels are read.
  wfdist::WindRequest odd = requestWith(3);
  odd.limits.limit(1) = 0.5f;
  odd.limits.limit(2) = -2.0f;  // limits are not ordered: class 2 is only "below -2"
  wfdist::adjustClassLimits(odd);
  EXPECT_EQ(windrose::classLabel(odd, 1, mps), "<0.5");
  EXPECT_EQ(windrose::classLabel(odd, 2, mps), "<-2.0");
  EXPECT_EQ(windrose::classLabel(odd, 3, mps), ">=-2.0");

  // 10.8 m/s is 20.99 knots, 24.16 mph, 38.88 km/h; the limits stay m/s.
  struct Case {
    std::string_view unit;
    std::string_view first;
    std::string_view last;
  };
  // The first limit converts in the same way: 1.5 m/s is 2.92 knots, 3.36 mph and 5.4 km/h, shown
  // with one decimal.
  for (const Case c : {Case{"knots", "<2.9", ">=21.0"}, Case{"mph", "<3.4", ">=24.2"},
                       Case{"km/h", "<5.4", ">=38.9"}}) {
    const auto unit = windrose::speedUnitNamed(c.unit);
    ASSERT_TRUE(unit) << c.unit;
    EXPECT_EQ(windrose::classLabel(six, 1, *unit), c.first) << c.unit;
    EXPECT_EQ(windrose::classLabel(six, 6, *unit), c.last) << c.unit;
  }
  EXPECT_FALSE(windrose::speedUnitNamed("furlongs"));
}

TEST(Calendar, FourDigitYearsAndFiveDigitStations) {
  struct Case {
    std::int32_t year;
    std::optional<std::int32_t> century;
    std::int32_t current;
    std::int32_t full;
  };
  // Without a century, a year of two digits is the latest one that is not after the current year:
  // in 2026, 26 is 2026 but 27 is 1927. A given century decides alone, even for a year to come
  // such as 2088, and a year of three digits stays as it is.
  for (const Case c :
       {Case{88, std::nullopt, 2026, 1988}, Case{26, std::nullopt, 2026, 2026},
        Case{27, std::nullopt, 2026, 1927}, Case{5, std::nullopt, 2026, 2005},
        Case{0, std::nullopt, 2099, 2000}, Case{99, std::nullopt, 2099, 2099},
        Case{5, 19, 2026, 1905}, Case{88, 20, 2026, 2088}, Case{123, std::nullopt, 2026, 123}}) {
    EXPECT_EQ(windrose::fullYearOf(c.year, c.century, c.current), c.full) << c.year;
  }
  // This one reads the machine's clock, so only a lower bound can be checked.
  EXPECT_GE(windrose::currentUtcYear(), 2024);
  EXPECT_EQ(windrose::stationText(1234), "01234");
  EXPECT_EQ(windrose::stationText(93721), "93721");
  EXPECT_EQ(windrose::monthNameOf(13), "***");
}

TEST(HourRange, PlainAndPastMidnight) {
  // Both ends belong to a range. When the first hour is after the last, as in 22 to 4, an hour is
  // inside if it passes either end's test instead of both.
  const windrose::HourRange day{6, 17};
  const windrose::HourRange night{22, 4};
  // The loop goes to 24 because hourOf keeps 24 as an hour of its own and does not turn it into 0;
  // the night range takes in both.
  for (std::int32_t h = 0; h <= 24; ++h) {
    EXPECT_EQ(day.contains(h), h >= 6 && h <= 17) << h;
    EXPECT_EQ(night.contains(h), h >= 22 || h <= 4) << h;
  }
  EXPECT_TRUE((windrose::HourRange{7, 7}.contains(7)));
  EXPECT_EQ(windrose::hourOf({'0', '5'}), 5);
  EXPECT_EQ(windrose::hourOf({' ', '5'}), 5);
  EXPECT_EQ(windrose::hourOf({'2', '4'}), 24);  // an hour ending at midnight
  EXPECT_EQ(windrose::hourOf({'2', '5'}), std::nullopt);
  EXPECT_EQ(windrose::hourOf({' ', ' '}), std::nullopt);
  EXPECT_EQ(windrose::hourOf({'X', '1'}), std::nullopt);
}

TEST(Sectors, ThirtyDegreesAddWholeCodesCentredOnNorth) {
  wfdist::WindTally tally;
  tally.observationCount = 100;
  // Each code is counted as often as its own number, so a sector that took a wrong code would show
  // a wrong sum.
  for (std::int32_t code = 1; code <= 36; ++code) tally.jointCounts.at(code + 1, 1) = code;
  tally.jointCounts.at(1, 1) = 5;  // code 0: in the totals, in no sector
  const windrose::SectorTable twelve = windrose::sectorTableOf(tally, 1, 12);
  ASSERT_EQ(twelve.sectors.size(), 12u);
  const windrose::Sector& north = twelve.sectors.back();
  EXPECT_EQ(north.bearing, 360);
  // Three codes make 30 degrees, and north lies in the middle of its three: 350, 360 and 10
  // degrees. Its bearing is 360 and not 0, so it comes last.
  EXPECT_EQ(north.codes, (std::vector<std::int32_t>{35, 36, 1}));
  EXPECT_EQ(north.total, 35 + 36 + 1);
  EXPECT_EQ(twelve.sectors.front().codes, (std::vector<std::int32_t>{2, 3, 4}));
  EXPECT_EQ(twelve.sectors.front().bearing, 30);
  std::int32_t sum = 0;
  for (const windrose::Sector& s : twelve.sectors) sum += s.total;
  // The sectors hold the 666 winds of codes 1 to 36; the class total below is 671, as it also
  // takes the five of code 0.
  EXPECT_EQ(sum, 36 * 37 / 2);
  EXPECT_EQ(twelve.classTotals[0], 36 * 37 / 2 + 5);

  const windrose::SectorTable all = windrose::sectorTableOf(tally, 1, 36);
  ASSERT_EQ(all.sectors.size(), 36u);
  EXPECT_EQ(all.sectors[8].codes, std::vector<std::int32_t>{9});
  EXPECT_EQ(all.sectors[8].bearing, 90);
  EXPECT_TRUE(windrose::isSectorCount(12));
  // 36 codes do not divide into 16 or 8 sectors: that would be 2.25 or 4.5 codes in each.
  EXPECT_FALSE(windrose::isSectorCount(16));
  EXPECT_FALSE(windrose::isSectorCount(8));
}

TEST(Palette, EveryClassColourIsReadableOnWhite) {
  // The contrast is a ratio from 1, white on white, to 21, black on white, so the floor of 3 below
  // is on that scale.
  EXPECT_NEAR(windrose::contrastOnWhite("#000000"), 21.0, 1e-9);
  EXPECT_NEAR(windrose::contrastOnWhite("#ffffff"), 1.0, 1e-9);
  for (const std::string_view colour : windrose::ClassColours) {
    EXPECT_GE(windrose::contrastOnWhite(colour), 3.0) << colour;
  }
}

windrose::RoseSetting settingFor(const wfdist::WindRequest& request) {
  windrose::RoseSetting setting;
  // A fixed current year keeps the pictures the same whatever the date of the run. It is set
  // before fullYear is called, which reads 88 as 1988 by it.
  setting.currentYear = 2026;
  setting.year = setting.fullYear(request.requestedYear);
  return setting;
}

windrose::RoseTally wholeOf(const wfdist::WindTally& tally) {
  // The panels stay empty, which makes the picture a single rose of the whole tally.
  windrose::RoseTally rose;
  rose.whole = tally;
  return rose;
}

TEST(RenderWindRose, OneSegmentPerDirectionAndClassWithTheReportFrequencies) {
  const wfdist::WindRequest request = requestWith(3);
  wfdist::WindTally tally;
  tally.observationCount = 3;
  tally.calmCount = 1;
  tally.jointCounts.at(10, 1) = 1;  // code 9, east
  tally.jointCounts.at(10, 3) = 1;
  tally.jointCounts.at(1, 2) = 7;  // code 0 has no bearing and is not drawn
  const std::string svg = windrose::renderWindRose(request, wholeOf(tally), settingFor(request));

  const auto directions = attributes(svg, "segment", "data-direction");
  const auto classes = attributes(svg, "segment", "data-class");
  const auto frequencies = attributes(svg, "segment", "data-frequency");
  // Segments are drawn for zero counts too, in order of direction and then class, so a direction's
  // segments can be found by position.
  ASSERT_EQ(directions.size(), 36u * 3u);
  EXPECT_EQ(directions.front(), "1");
  EXPECT_EQ(directions.back(), "36");
  EXPECT_EQ(classes[0], "1");
  EXPECT_EQ(classes[2], "3");
  // Code 9 is the ninth petal: segments 24 to 26.
  EXPECT_EQ(directions[24], "9");
  EXPECT_EQ(frequencies[24], "0.333333");
  EXPECT_EQ(frequencies[25], "0.000000");
  EXPECT_EQ(frequencies[26], "0.333333");
  // Only the two segments of code 9 differ from zero, which also shows that the seven winds of
  // code 0 reached none of them.
  EXPECT_EQ(std::count(frequencies.begin(), frequencies.end(), "0.000000"), 36 * 3 - 2);

  const auto petals = attributes(svg, "petal", "data-frequency");
  ASSERT_EQ(petals.size(), 36u);
  // Adding the two rounded segments would give 0.666666; the petal is rounded from its own count.
  EXPECT_EQ(petals[8], "0.666667");  // the row total, 2 of 3, rounded once
  EXPECT_EQ(attributes(svg, "calm", "data-frequency"), std::vector<std::string>{"0.333333"});
  EXPECT_NE(svg.find(">33.33%<"), std::string::npos);  // the calm fraction in the centre
  // The east quarter holds the one petal: the ring labels go elsewhere.
  EXPECT_EQ(attributes(svg, "ring-labels", "data-bearing"), std::vector<std::string>{"135"});
}

TEST(RenderWindRose, HeadingLegendAndRings) {
  wfdist::WindRequest request = requestWith(6, "WINTER & SPRING <1988>");
  request.requestedStation = 3721;
  request.requestedYear = 5;
  request.firstMonth = 7;
  request.lastMonth = 7;
  wfdist::WindTally tally;
  tally.observationCount = 100;
  tally.jointCounts.at(37, 4) = 12;  // code 36, north: 12%
  windrose::RoseSetting setting = settingFor(request);
  setting.century = 19;
  // settingFor has already worked out 2005 for year 5 without a century, so the year is worked out
  // again once the century is set.
  setting.year = setting.fullYear(request.requestedYear);
  setting.unit = *windrose::speedUnitNamed("knots");
  const std::string svg = windrose::renderWindRose(request, wholeOf(tally), setting);

  EXPECT_NE(svg.find(">WINTER &amp; SPRING &lt;1988&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">STATION 03721   YEAR 1905   JUL-JUL</text>"), std::string::npos);
  EXPECT_NE(svg.find(">WIND SPEED (knots)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">PERIOD JUL-JUL 1905</text>"), std::string::npos);
  EXPECT_NE(svg.find(">OBSERVATIONS 100</text>"), std::string::npos);
  EXPECT_EQ(attributes(svg, "swatch", "data-class"),
            (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
  // A petal of 12% would need six rings of 2%, one too many, so the step is 5% and the outer ring
  // lies at 15%.
  EXPECT_EQ(attributes(svg, "ring", "data-percent"),
            (std::vector<std::string>{"5%", "10%", "15%"}));
  EXPECT_NE(svg.find("data-outer-frequency=\"0.150000\""), std::string::npos);
  // The rose stands in the middle of its space, below the heading, left of
  // the legend, and its compass letters stay inside that space.
  const std::string rose = tagsOf(svg, "rose").at(0);
  const double cx = std::stod(attributeOf(rose, "data-centre-x"));
  const double cy = std::stod(attributeOf(rose, "data-centre-y"));
  const std::size_t root = svg.find("<svg ");
  // The four numbers are the left, top, right and bottom of the space, written on the root
  // element. If the attribute were absent, the text would be empty and the assertion on the stream
  // would fail.
  std::istringstream space(
      attributeOf(svg.substr(root, svg.find('>', root) - root), "data-rose-space"));
  double x0, y0, x1, y1;
  space >> x0 >> y0 >> x1 >> y1;
  ASSERT_TRUE(space) << "no data-rose-space";
  EXPECT_DOUBLE_EQ(cx, (x0 + x1) / 2);
  EXPECT_DOUBLE_EQ(cy, (y0 + y1) / 2);
  EXPECT_GE(y0, windrose::kHeadingHeight);
  // The 30 beyond the outer ring are the room kept for the compass letters on each side.
  EXPECT_LT(windrose::kOuterRadius + 30, (x1 - x0) / 2);
  // North up, clockwise: the petal of code 36 stands straight above the
  // centre, its outer arc running from left to right of the vertical.
  std::string path;
  // The path stays empty if no segment matches, and the assertion after the reading then fails.
  for (const std::string& tag : tagsOf(svg, "segment")) {
    if (attributeOf(tag, "data-direction") == "36" && attributeOf(tag, "data-class") == "4") {
      path = attributeOf(tag, "d");
    }
  }
  // M inner L outer A r r 0 0 1 outer' L inner' A ...
  std::istringstream in(path);
  // The reading relies on blanks between the command letters and the numbers of the path.
  std::string m, l, a;
  double px0, py0, px1, py1, r, ry, rotation, large, sweep, px2, py2;
  in >> m >> px0 >> py0 >> l >> px1 >> py1 >> a >> r >> ry >> rotation >> large >> sweep >> px2 >>
      py2;
  ASSERT_TRUE(in && m == "M" && l == "L" && a == "A") << path;
  EXPECT_EQ(sweep, 1);  // clockwise
  const windrose::RoseFrame frame{cx, cy, windrose::kCalmRadius, windrose::kOuterRadius};
  // 12% on a scale of 15% lies at 0.8 of the way from the calm circle to the outer ring.
  const double radius = frame.radiusOf(0.12f, windrose::ringScaleFor(0.12f));
  EXPECT_NEAR(r, radius, 0.006);
  EXPECT_LT(px1, cx);
  EXPECT_GT(px2, cx);
  // A coordinate rounded to hundredths is off by up to 0.005, so two of them can differ by 0.01.
  EXPECT_NEAR(py1, py2, 0.011);
  // The y axis points down, so height above the centre is cy less y. The petal reaches 3.8 degrees
  // to either side of its bearing, and its corners stand lower than its tip by that cosine.
  EXPECT_NEAR(cy - py1, radius * std::cos(3.8 * std::numbers::pi / 180), 0.011);
}

TEST(RenderWindRose, EmptyWindowDrawsZerosAndPlainText) {
  const wfdist::WindRequest request = requestWith(1);
  const std::string svg =
      windrose::renderWindRose(request, wholeOf(wfdist::WindTally{}), settingFor(request));
  EXPECT_EQ(attributes(svg, "segment", "data-frequency").size(), 36u);
  EXPECT_NE(svg.find(">NO OBSERVATION IN THE WINDOW</text>"), std::string::npos);
  // With no observations a plain division would be 0 by 0; neither its result nor an infinity may
  // reach the text.
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(svg.find('\r'), std::string::npos);
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_TRUE(std::all_of(svg.begin(), svg.end(),
                          [](char c) { return c == '\n' || (c >= 0x20 && c <= 0x7e); }));
}

// A panel of `observations` with `count` winds of one code and class.
windrose::Panel panelOf(std::string name, std::vector<std::int32_t> months,
                        std::int32_t observations, std::int32_t code, std::int32_t k,
                        std::int32_t count) {
  windrose::Panel p{std::move(name), std::move(months), {}};
  p.tally.observationCount = observations;
  p.tally.jointCounts.at(code + 1, k) = count;
  return p;
}

// The picture of panels of two classes.
std::string panelPicture(std::vector<windrose::Panel> panels, windrose::PanelKind kind,
                         windrose::PanelScale scale, std::int32_t sectors) {
  const wfdist::WindRequest request = requestWith(2);
  windrose::RoseTally tally;
  // The whole tally is left empty, so what the picture shows of counts comes from the panels.
  tally.panels = std::move(panels);
  windrose::RoseSetting setting = settingFor(request);
  setting.panels = kind;
  setting.sectors = sectors;
  setting.scale = scale;
  return windrose::renderWindRose(request, tally, setting);
}

TEST(RenderWindRose, PanelsShareOneScaleWhenAskedEachCentredInItsCell) {
  // 4% and 30%, in a window from February to December.
  const std::string svg =
      panelPicture({panelOf("DJF", {12, 2}, 100, 9, 1, 4), panelOf("MAM", {3, 4, 5}, 10, 18, 2, 3)},
                   windrose::PanelKind::Seasons, windrose::PanelScale::Shared, 12);

  const auto roses = tagsOf(svg, "rose");
  ASSERT_EQ(roses.size(), 2u);
  EXPECT_EQ(attributeOf(roses[0], "data-panel"), "DJF");
  EXPECT_EQ(attributeOf(roses[1], "data-panel"), "MAM");
  // One shared scale, up to the longest petal of any panel: 30% in 10% rings.
  EXPECT_NE(svg.find("data-outer-frequency=\"0.300000\""), std::string::npos);
  // Both roses have three rings of 10%, though the first, with 4%, would need only rings of 1% by
  // itself.
  EXPECT_EQ(attributes(svg, "ring", "data-percent").size(), 6u);
  EXPECT_EQ(attributes(svg, "petal", "data-direction").size(), 24u);
  EXPECT_EQ(std::stod(attributeOf(roses[0], "data-centre-x")), windrose::kPanelSpace / 2);
  // Panels stand side by side in cells of equal width, so the second centre is one and a half
  // widths from the left.
  EXPECT_EQ(std::stod(attributeOf(roses[1], "data-centre-x")), windrose::kPanelSpace * 1.5);
  EXPECT_EQ(attributeOf(roses[0], "data-centre-y"), attributeOf(roses[1], "data-centre-y"));
  EXPECT_EQ(attributes(svg, "swatch", "data-class").size(), 2u);  // one legend
  // January is missing from this season, so the months it does have are named, in calendar order;
  // the complete spring below has its name alone.
  EXPECT_NE(svg.find(">DJF (FEB, DEC)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">100 OBS   CALM 0.00%</text>"), std::string::npos);
  EXPECT_NE(svg.find(">MAM</text>"), std::string::npos);
  EXPECT_NE(svg.find(">10 OBS   CALM 0.00%</text>"), std::string::npos);
}

TEST(RenderWindRose, PanelsHaveTheirOwnScalesCalmsInTheirCentresAndAnEmptyOneIsAFrame) {
  windrose::Panel sparse = panelOf("JAN", {1}, 100, 9, 1, 4);  // 4%
  sparse.tally.calmCount = 7;
  const std::string svg =
      panelPicture({sparse, windrose::Panel{"FEB", {2}, {}}, panelOf("MAR", {3}, 10, 18, 2, 3)},
                   windrose::PanelKind::Months, windrose::PanelScale::Own, 36);

  const auto roses = tagsOf(svg, "rose");
  ASSERT_EQ(roses.size(), 3u);
  // 4% in rings of 1%, 30% in rings of 10%; no one scale for the picture.
  EXPECT_EQ(attributeOf(roses[0], "data-outer-frequency"), "0.040000");
  EXPECT_EQ(attributeOf(roses[2], "data-outer-frequency"), "0.300000");
  // The start of the root element is enough here: with separate scales the outer frequency stands
  // on the roses and not on the picture.
  EXPECT_EQ(attributeOf(svg.substr(svg.find("<svg "), 400), "data-outer-frequency"), "");
  EXPECT_EQ(attributes(svg, "ring", "data-percent"),
            (std::vector<std::string>{"1%", "2%", "3%", "4%", "10%", "20%", "30%"}));
  // The calm share in each drawn panel's centre.
  const auto calms = tagsOf(svg, "calm");
  ASSERT_EQ(calms.size(), 2u);
  EXPECT_NE(svg.find(">7.00%</text>"), std::string::npos);
  EXPECT_NE(svg.find(">0.00%</text>"), std::string::npos);
  // February: its name over a frame saying so, and nothing of a rose.
  const std::size_t feb = svg.find("data-panel=\"FEB\"");
  // The group is cut at the first closing tag, which works only while a panel's group has no group
  // inside it.
  const std::string febGroup = svg.substr(feb, svg.find("</g>", feb) - feb);
  EXPECT_NE(febGroup.find(">FEB</text>"), std::string::npos);
  EXPECT_NE(febGroup.find("class=\"empty-frame\""), std::string::npos);
  EXPECT_NE(febGroup.find(">NO OBSERVATIONS</text>"), std::string::npos);
  EXPECT_EQ(febGroup.find("<path"), std::string::npos);
  EXPECT_EQ(febGroup.find("<circle"), std::string::npos);
  EXPECT_EQ(attributes(svg, "petal", "data-direction").size(), 72u);
}

TEST(DrawRose, TheVariableShareStandsInTheCentreWhenTheDataTellIt) {
  windrose::RoseCounts counts;
  counts.classCount = 1;
  counts.observationCount = 200;
  counts.calmCount = 20;
  for (int b = 90; b <= 360; b += 90) {
    counts.petals.push_back({static_cast<double>(b), std::to_string(b), "", {40}, 40});
  }
  const windrose::RoseFrame frame{150, 150, 22, 102, 135};
  const windrose::RingScale scale = windrose::ringScaleFor(counts.longest());
  for (const windrose::RoseLook look : {windrose::RoseLook::Alone, windrose::RoseLook::Panel}) {
    // The second look again expects no variable share at first, so the count set on one view below
    // must not reach the counts that the next view is made from.
    windrose::RoseView view{counts, frame, look, "P", "A PANEL"};
    const std::string without = windrose::drawRose(view, scale);
    EXPECT_EQ(without.find("VRB"), std::string::npos);
    EXPECT_NE(without.find(">10.00%</text>"), std::string::npos);  // the calm share
    view.counts.variableCount = 3;
    const std::string with = windrose::drawRose(view, scale);
    EXPECT_NE(with.find(">CALM 10.00%</text>"), std::string::npos);
    // 3 of 200 observations are 1.5%; the share is taken of all observations, like the 20 calms
    // that make 10%.
    EXPECT_NE(with.find(">VRB 1.50%</text>"), std::string::npos);
    EXPECT_EQ(attributes(with, "calm", "data-variable-frequency"),
              std::vector<std::string>{"0.015000"});
    // The first and the last place of the text differ only when it occurs more than once.
    EXPECT_EQ(with.find("VRB 1.50%") != with.rfind("VRB 1.50%"),
              look == windrose::RoseLook::Panel);  // and in a panel's counts line
  }
}

}  // namespace
