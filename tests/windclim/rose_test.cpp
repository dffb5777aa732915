// The rose of a table: petals of exact eighths centred on their sectors,
// every count of the accounting on the picture, panels without hours as
// frames, and the PNG and PDF drawn from the SVG.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "windclim/rose/picture_format.h"
#include "windclim/rose/rose_picture.h"
#include "windclim/tally/tally.h"

namespace windclim {
namespace {

// The day and the year are fixed at 1 and 2012, so a test places an hour by its month and hour
// alone, and the "YEAR 2012" expected below rests on this year. The ten-degree flag is set for
// every kind, so a direction given here stands for a code: 10 covers 5 to 15 degrees.
WindHour hour(std::int32_t month, std::int32_t h, WindKind kind, std::int32_t degrees = 0,
              std::int64_t knots = 0) {
  WindHour w;
  w.time = {2012, month, 1, h};
  w.station = 23050;
  w.kind = kind;
  w.directionDegrees = degrees;
  w.tenDegreeResolution = true;
  w.speed = Speed{knots, 1, SpeedUnit::Knots};
  return w;
}

// The hours go through a real Tally, so the pictures are drawn from a table as finish() leaves it.
WindTable tableOf(std::int32_t sectors, PanelBy by, const std::vector<WindHour>& hours,
                  TableSelection selection = {}) {
  TableShape shape;
  shape.sectors = sectors;
  shape.by = by;
  Tally tally(shape, selection);
  for (const WindHour& h : hours) tally.add(h);
  return tally.finish();
}

// The values of an attribute on the elements of a class, in order.
std::vector<std::string> attributes(const std::string& svg, const std::string& cls,
                                    const std::string& attribute) {
  std::vector<std::string> values;
  // The mark holds the whole class value between its quotes, so "rose" does not match a longer
  // class name that begins with it.
  const std::string mark = " class=\"" + cls + "\"";
  for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
    const std::size_t end = svg.find('>', at);
    const std::size_t name = svg.find(" " + attribute + "=\"", at);
    // The search for the name can run on into a later element; a hit past this element's ">" is
    // not its own. Such an element adds no value, so the size of the result is the number of
    // elements that carry the attribute after their class.
    if (name == std::string::npos || name > end) continue;
    // The 3 passes the blank before the name and the equals sign and quote after it.
    const std::size_t from = name + attribute.size() + 3;
    values.push_back(svg.substr(from, svg.find('"', from) - from));
  }
  return values;
}

// The numbers of a path's "M x y L x y A r r 0 0 1 x y": the outer corners'
// y are the fourth and the eleventh.
std::vector<double> pathNumbers(const std::string& d) {
  std::vector<double> numbers;
  std::size_t at = 0;
  while (at < d.size()) {
    const std::size_t end = d.find(' ', at);
    const std::string word = d.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Command letters and the empty words between two blanks are dropped. This needs a blank
    // between a letter and its number: "M10" would be skipped whole and shift the positions of all
    // later numbers.
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) {
      numbers.push_back(std::stod(word));
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return numbers;
}

// The text must fill its element to the end tag and start right after a ">", so "NO HOURS" is not
// found in "NO USABLE HOURS".
bool shows(const std::string& svg, const std::string& text) {
  return svg.find(">" + text + "</text>") != std::string::npos;
}

TEST(RoseSvg, ACodeOnASectorEdgeIsSharedInEighthsBetweenTwoPetals) {
  // Code 1 covers 5 to 15 degrees: 5/8 in N (to 11.25), 3/8 in NNE.
  const WindTable t =
      tableOf(16, PanelBy::None,
              {hour(1, 0, WindKind::Directional, 10, 12), hour(1, 1, WindKind::Directional, 10, 12),
               hour(1, 2, WindKind::Calm), hour(1, 3, WindKind::Variable, 0, 9)});
  const std::string svg = roseSvg(t, windrose::PanelScale::Own);
  const std::vector<std::string> directions = attributes(svg, "petal", "data-direction");
  ASSERT_EQ(directions.size(), 16u);
  EXPECT_EQ(directions[0], "N");
  EXPECT_EQ(directions[1], "NNE");
  const std::vector<std::string> counts = attributes(svg, "petal", "data-count");
  // Two hours of code 1 give 2 x 5/8 = 1.25 to N and 2 x 3/8 = 0.75 to NNE.
  EXPECT_EQ(counts[0], "1.25");
  EXPECT_EQ(counts[1], "0.75");
  // Frequencies are of the four usable hours.
  EXPECT_EQ(attributes(svg, "petal", "data-frequency")[0], "0.312500");
  EXPECT_EQ(attributes(svg, "calm", "data-count"), std::vector<std::string>{"1"});
  // The calm element carries the share of the variable hours as well, here 1 of 4.
  EXPECT_EQ(attributes(svg, "calm", "data-variable-frequency"),
            std::vector<std::string>{"0.250000"});
  EXPECT_TRUE(shows(svg, "CALM 25.00%"));
  EXPECT_TRUE(shows(svg, "VRB 25.00%"));
  EXPECT_TRUE(shows(svg, "TEN-DEGREE CODES SPLIT"));
  EXPECT_TRUE(shows(svg, "16 SECTORS OF 22.5 DEGREES"));
}

TEST(RoseSvg, PetalsAreCentredOnTheirSectorsAndTheSpokesFollowThem) {
  struct Case {
    std::int32_t sectors;
    std::size_t spokes;
  };
  // The spokes are not one to a sector: 4, 8 and 16 sectors have 8, while 12 and 36 have 12.
  for (const Case c : {Case{4, 8}, Case{8, 8}, Case{12, 12}, Case{16, 8}, Case{36, 12}}) {
    std::vector<WindHour> hours;
    // One hour of every ten-degree code, so that no sector is empty at any of the sector counts,
    // the east one included.
    for (int code = 1; code <= 36; ++code) {
      hours.push_back(hour(1 + code % 12, code % 24, WindKind::Directional, code * 10, 3 + code));
    }
    const std::string svg = roseSvg(tableOf(c.sectors, PanelBy::None, hours), {});
    const std::size_t n = static_cast<std::size_t>(c.sectors);
    EXPECT_EQ(attributes(svg, "petal", "data-direction").size(), n) << c.sectors;
    const std::string grid = svg.substr(svg.find("<g class=\"grid\""));
    std::size_t lines = 0;
    // The count ends at the first closing tag of the grid. When no line is left, find gives npos,
    // which is not below that position, so the loop ends there too.
    for (std::size_t at = grid.find("<line"); at < grid.find("</g>");
         at = grid.find("<line", at + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, c.spokes) << c.sectors;
    // The first segment of the east petal runs symmetrically about 90 degrees:
    // its outer corners' y lie as far above the centre (y 420) as below.
    const std::string east = c.sectors % 12 ? "E" : "090";
    const std::size_t segment = svg.find("data-direction=\"" + east + "\" data-class=\"1\"");
    ASSERT_NE(segment, std::string::npos) << c.sectors;
    // The blank before d keeps the search from stopping inside a longer attribute name; the 4
    // passes the blank, the d, the equals sign and the quote.
    const std::size_t d = svg.find(" d=\"", segment) + 4;
    const std::vector<double> numbers = pathNumbers(svg.substr(d, svg.find('"', d) - d));
    ASSERT_GE(numbers.size(), 11u);
    // Corners as far above 420 as below have y values that add up to 840. The tolerance admits a
    // difference of one hundredth.
    EXPECT_NEAR(numbers[3], 2 * 420.0 - numbers[10], 0.011) << c.sectors;
  }
}

TEST(RoseSvg, EveryCountOfTheAccountingAndThePeriodAreShown) {
  TableSelection selection;
  // The window is wider than the data, which is all of 2012, so the title "YEARS 2010-2014" can
  // come only from the selection.
  selection.hours.years = Window{2010, 2014};
  const WindTable t = tableOf(8, PanelBy::Season,
                              {hour(1, 0, WindKind::Directional, 90, 8), hour(1, 1, WindKind::Calm),
                               hour(1, 2, WindKind::Missing), hour(1, 3, WindKind::Inconsistent),
                               hour(4, 0, WindKind::Missing)},
                              selection);
  const std::string svg = roseSvg(t, windrose::PanelScale::Own);
  // Of the five hours two are usable, one directional and one calm, hence 50.00% each: missing and
  // inconsistent hours are counted but are not in the base. January falls in DJF with four hours,
  // April in MAM with one.
  for (const char* text :
       {"YEARS 2010-2014", "HOURS SELECTED 5", "DIRECTIONAL 1 (50.00%)", "CALM 1 (50.00%)",
        "VARIABLE 0 (0.00%)", "MISSING 2", "INCONSISTENT 1", "4 HOURS, 1 MISSING, 1 INCONSISTENT",
        "1 HOUR, 1 MISSING, 0 INCONSISTENT", "NO USABLE HOURS", "NO HOURS"}) {
    EXPECT_TRUE(shows(svg, text)) << text;
  }
  // DJF has hours; MAM only a missing one, JJA and SON none: frames.
  EXPECT_EQ(attributes(svg, "rose", "data-panel"),
            (std::vector<std::string>{"DJF", "MAM", "JJA", "SON"}));
  EXPECT_EQ(attributes(svg, "empty-frame", "x").size(), 3u);
  // Without a --years window, the years of the first and last hours.
  EXPECT_TRUE(
      shows(roseSvg(tableOf(4, PanelBy::None, {hour(1, 0, WindKind::Calm)}), {}), "YEAR 2012"));
}

// January has a wind and a calm, so its largest petal is 1/2; February has one wind, so 1/1. On
// the shared scale both panels reach to the larger, 1.
TEST(RoseSvg, PanelsShareOneScaleOnlyWhenAsked) {
  const std::vector<WindHour> hours{hour(1, 0, WindKind::Directional, 90, 8),
                                    hour(1, 1, WindKind::Calm),
                                    hour(2, 0, WindKind::Directional, 180, 8)};
  const WindTable t = tableOf(4, PanelBy::Month, hours);
  const std::string own = roseSvg(t, windrose::PanelScale::Own);
  const std::string shared = roseSvg(t, windrose::PanelScale::Shared);
  const std::vector<std::string> ownTops = attributes(own, "rose", "data-outer-frequency");
  EXPECT_EQ(ownTops[0], "0.500000");  // January: one petal of half its hours
  EXPECT_EQ(ownTops[1], "1.000000");  // February: one petal of all of them
  for (const std::string& top : attributes(shared, "rose", "data-outer-frequency")) {
    EXPECT_EQ(top, "1.000000");
  }
}

TEST(PictureFormat, TheExtensionNamesTheFormat) {
  EXPECT_EQ(pictureFormatOfPath("rose.svg"), PictureFormat::Svg);
  EXPECT_EQ(pictureFormatOfPath("out/Rose.PNG"), PictureFormat::Png);
  EXPECT_EQ(pictureFormatOfPath("a.b/rose.pdf"), PictureFormat::Pdf);
  // The last extension decides, so "rose.png.gz" is not a PNG. A dot in a directory's name does
  // not count, nor does one with no file name before it.
  for (const char* path : {"rose", "rose.txt", "dir.png/rose", ".png", "rose.png.gz"}) {
    EXPECT_EQ(pictureFormatOfPath(path), std::nullopt) << path;
  }
}

TEST(PictureFormat, PngAndPdfAreDrawnFromTheSvgAtItsSize) {
  const std::string svg = roseSvg(tableOf(8, PanelBy::None, {hour(1, 0, WindKind::Calm)}), {});
  const PictureBytes png = pictureIn(svg, PictureFormat::Png);
  ASSERT_EQ(png.error, "");
  // The width and height are the big-endian numbers at bytes 16 and 20 of a PNG, after the
  // signature and the header chunk's length and type; be32 reads up to byte 23.
  ASSERT_GT(png.bytes.size(), 24u);
  EXPECT_EQ(png.bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Without the cast a byte above 127 could be negative as a char and set all the higher bits of
    // the result.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png.bytes[at + i]);
    return v;
  };
  EXPECT_EQ(be32(16), 900u);
  EXPECT_EQ(be32(20), 730u);
  const PictureBytes pdf = pictureIn(svg, PictureFormat::Pdf);
  ASSERT_EQ(pdf.error, "");
  EXPECT_EQ(pdf.bytes.substr(0, 5), "%PDF-");
  // The page is measured in points, 72 to the inch against 96 pixels: 900 x 0.75 = 675 and 730 x
  // 0.75 = 547.5.
  EXPECT_NE(pdf.bytes.find("/MediaBox [ 0 0 675 547.5 ]"), std::string::npos);
  EXPECT_EQ(pictureIn(svg, PictureFormat::Svg).bytes, svg);
  EXPECT_NE(pictureIn("<svg", PictureFormat::Png).error, "");
}

}  // namespace
}  // namespace windclim
