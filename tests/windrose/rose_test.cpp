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

namespace {

wfdist::WindRequest requestWith(std::int32_t classCount, std::string_view title = "ROSE TEST") {
  wfdist::WindRequest r;
  std::fill(r.title.begin(), r.title.end(), ' ');
  std::copy_n(title.begin(), std::min(title.size(), r.title.size()), r.title.begin());
  r.requestedStation = 93721;
  r.requestedYear = 88;
  r.firstMonth = 1;
  r.lastMonth = 3;
  r.classCount = classCount;
  const std::array<float, 5> typed{1.5f, 3.1f, 5.1f, 8.2f, 10.8f};
  for (std::int32_t k = 1; k <= 5; ++k) r.limits.limit(k) = typed[static_cast<std::size_t>(k - 1)];
  wfdist::adjustClassLimits(r);
  return r;
}

// The tags of the elements whose class is `cls`, in order.
std::vector<std::string> tagsOf(const std::string& svg, const std::string& cls) {
  std::vector<std::string> tags;
  const std::string marker = " class=\"" + cls + "\"";
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
    if (tag.find(marker) != std::string::npos) tags.push_back(tag);
  }
  return tags;
}

// The value of one attribute of a tag, or "" when it has none.
std::string attributeOf(const std::string& tag, const std::string& name) {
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
    if (!value.empty()) found.push_back(value);
  }
  return found;
}

TEST(FrequencyText, SixDecimalsAsTheReportRoundsThem) {
  EXPECT_EQ(windrose::frequencyText(0.25f), "0.250000");
  EXPECT_EQ(windrose::frequencyText(0.0f), "0.000000");
  EXPECT_EQ(windrose::frequencyText(1.0f), "1.000000");
  EXPECT_EQ(windrose::frequencyText(0.0078125f), "0.007813");  // a tie rounds away from zero
  EXPECT_EQ(windrose::frequencyText(0.0000025f), "0.000002");  // stored slightly below
  EXPECT_EQ(windrose::frequencyText(wfdist::toFrequency(1, 3)), "0.333333");
  EXPECT_EQ(windrose::frequencyText(wfdist::toFrequency(2, 3)), "0.666667");
}

TEST(RingScale, StepsOfOneTwoFiveWithAtMostFiveRings) {
  struct Case {
    float longest;
    std::int32_t stepTenths;
    std::int32_t count;
  };
  for (const Case c : {Case{0.0f, 1, 1}, Case{0.0004f, 1, 1}, Case{0.004f, 1, 4}, Case{0.04f, 10, 4},
                       Case{0.039377f, 10, 4}, Case{0.05f, 10, 5}, Case{0.051f, 20, 3},
                       Case{0.25f, 50, 5}, Case{0.3f, 100, 3}, Case{1.0f, 200, 5}}) {
    const windrose::RingScale s = windrose::ringScaleFor(c.longest);
    EXPECT_EQ(s.stepTenths, c.stepTenths) << c.longest;
    EXPECT_EQ(s.count, c.count) << c.longest;
    EXPECT_GE(s.outerFraction() + 1e-6, c.longest);
  }
}

TEST(RingScale, RadiusRunsFromTheCalmCircleToTheOuterRing) {
  const windrose::RingScale s{10, 4};
  EXPECT_DOUBLE_EQ(windrose::radiusOf(0.0f, s), windrose::kCalmRadius);
  EXPECT_NEAR(windrose::radiusOf(0.04f, s), windrose::kOuterRadius, 1e-4);
  EXPECT_NEAR(windrose::radiusOf(0.02f, s), (windrose::kCalmRadius + windrose::kOuterRadius) / 2,
              1e-4);
}

TEST(XmlText, ReservedAndUnprintableCharactersAreMadeSafe) {
  EXPECT_EQ(windrose::xmlText("A & B <C> \"D\" 'E'   "),
            "A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;");
  EXPECT_EQ(windrose::xmlText(std::string_view("X\x01Y\tZ\xe9", 6)), "X?Y?Z?");
  EXPECT_EQ(windrose::xmlText("      "), "");
}

TEST(ClassLabel, LimitsOfTheRequestInMetresPerSecond) {
  const wfdist::WindRequest six = requestWith(6);
  EXPECT_EQ(windrose::classLabel(six, 1), "&lt; 1.5");
  EXPECT_EQ(windrose::classLabel(six, 2), "1.5 &#8211; 3.1");
  EXPECT_EQ(windrose::classLabel(six, 5), "8.2 &#8211; 10.8");
  EXPECT_EQ(windrose::classLabel(six, 6), "&#8805; 10.8");
  EXPECT_EQ(windrose::classLabel(requestWith(1), 1), "all speeds");
  // Two classes: the last class's bound is limit 2, the copy of limit 1.
  EXPECT_EQ(windrose::classLabel(requestWith(2), 2), "&#8805; 1.5");

  wfdist::WindRequest odd = requestWith(3);
  odd.limits.limit(1) = 0.5f;
  odd.limits.limit(2) = -2.0f;  // limits are not ordered: class 2 is only "below -2"
  wfdist::adjustClassLimits(odd);
  EXPECT_EQ(windrose::classLabel(odd, 1), "&lt; 0.5");
  EXPECT_EQ(windrose::classLabel(odd, 2), "&lt; -2.0");
  EXPECT_EQ(windrose::classLabel(odd, 3), "&#8805; -2.0");
}

TEST(RenderWindRose, OneSegmentPerDirectionAndClassWithTheReportFrequencies) {
  const wfdist::WindRequest request = requestWith(3);
  wfdist::WindTally tally;
  tally.observationCount = 3;
  tally.calmCount = 1;
  tally.jointCounts.at(10, 1) = 1;  // code 9, east
  tally.jointCounts.at(10, 3) = 1;
  tally.jointCounts.at(1, 2) = 7;  // code 0 has no bearing and is not drawn
  const std::string svg = windrose::renderWindRose(request, tally);

  const auto directions = attributes(svg, "segment", "data-direction");
  const auto classes = attributes(svg, "segment", "data-class");
  const auto frequencies = attributes(svg, "segment", "data-frequency");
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
  EXPECT_EQ(std::count(frequencies.begin(), frequencies.end(), "0.000000"), 36 * 3 - 2);

  const auto petals = attributes(svg, "petal", "data-frequency");
  ASSERT_EQ(petals.size(), 36u);
  EXPECT_EQ(petals[8], "0.666667");  // the row total, 2 of 3, rounded once
  EXPECT_EQ(attributes(svg, "calm", "data-frequency"), std::vector<std::string>{"0.333333"});
  EXPECT_NE(svg.find(">33.33%<"), std::string::npos);  // the calm fraction in the centre
}

TEST(RenderWindRose, HeadingLegendAndRings) {
  wfdist::WindRequest request = requestWith(6, "WINTER & SPRING <1988>");
  request.requestedYear = 5;
  request.firstMonth = 7;
  request.lastMonth = 7;
  wfdist::WindTally tally;
  tally.observationCount = 100;
  tally.jointCounts.at(37, 4) = 12;  // code 36, north: 12%
  const std::string svg = windrose::renderWindRose(request, tally);

  EXPECT_NE(svg.find(">WINTER &amp; SPRING &lt;1988&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">STATION 93721   YEAR 1905   JUL-JUL</text>"), std::string::npos);
  EXPECT_EQ(attributes(svg, "swatch", "data-class"),
            (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
  EXPECT_EQ(attributes(svg, "ring", "data-percent"),
            (std::vector<std::string>{"5%", "10%", "15%"}));
  EXPECT_NE(svg.find("data-outer-frequency=\"0.150000\""), std::string::npos);
  // North up, clockwise: the petal of code 36 stands straight above the
  // centre, its outer arc running from left to right of the vertical.
  std::string path;
  for (const std::string& tag : tagsOf(svg, "segment")) {
    if (attributeOf(tag, "data-direction") == "36" && attributeOf(tag, "data-class") == "4") {
      path = attributeOf(tag, "d");
    }
  }
  // M inner L outer A r r 0 0 1 outer' L inner' A ...
  std::istringstream in(path);
  std::string m, l, a;
  double x0, y0, x1, y1, r, ry, rotation, large, sweep, x2, y2;
  in >> m >> x0 >> y0 >> l >> x1 >> y1 >> a >> r >> ry >> rotation >> large >> sweep >> x2 >> y2;
  ASSERT_TRUE(in && m == "M" && l == "L" && a == "A") << path;
  EXPECT_EQ(sweep, 1);  // clockwise
  const double radius = windrose::radiusOf(0.12f, windrose::ringScaleFor(0.12f));
  EXPECT_NEAR(r, radius, 0.006);
  EXPECT_LT(x1, windrose::kCentreX);
  EXPECT_GT(x2, windrose::kCentreX);
  EXPECT_NEAR(y1, y2, 0.011);
  EXPECT_NEAR(windrose::kCentreY - y1,
              radius * std::cos(windrose::kPetalHalfWidthDegrees * std::numbers::pi / 180), 0.011);
}

TEST(RenderWindRose, EmptyWindowDrawsZerosAndPlainText) {
  const std::string svg = windrose::renderWindRose(requestWith(1), wfdist::WindTally{});
  EXPECT_EQ(attributes(svg, "segment", "data-frequency").size(), 36u);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(svg.find('\r'), std::string::npos);
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_TRUE(std::all_of(svg.begin(), svg.end(), [](char c) {
    return c == '\n' || (c >= 0x20 && c <= 0x7e);
  }));
}

}  // namespace
