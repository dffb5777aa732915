// The command line of windrose: every option's values, and the usage errors
// with their messages and status 2.
#include "windrose/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "wfdist/scan.h"
#include "windrose/calm_limit.h"
#include "windrose/option_values.h"

namespace {

// Runs the windrose command line on lists of words and checks what comes back: the options, the
// exit status and the two texts written. parse puts the program's name before the words, calls
// parseCommandLine with two string streams and returns both texts beside the result. An empty
// exitStatus means that the options can be used; 0 stands for help or version and 2 for a usage
// error. The last two tests call numberOf and CalmLimit directly.
struct Parsed {
  windrose::CommandLine line;
  std::string out;
  std::string err;
};

Parsed parse(std::vector<std::string> words) {
  words.insert(words.begin(), "windrose");
  std::vector<const char*> argv;
  // The pointers lead into the strings of words, so they are gathered only after the insert, which
  // can move the strings.
  for (const std::string& w : words) argv.push_back(w.c_str());
  std::ostringstream out, err;
  Parsed p{windrose::parseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), "",
           ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, DefaultsAreTodaysRose) {
  const Parsed p = parse({"cards.dat"});
  ASSERT_FALSE(p.line.exitStatus) << p.err;
  const windrose::RoseOptions& o = p.line.options;
  EXPECT_EQ(o.cardFile, "cards.dat");
  EXPECT_EQ(o.sectors, 36);
  EXPECT_EQ(o.unit.name, "m/s");
  EXPECT_EQ(o.format, windrose::OutputFormat::Svg);
  EXPECT_FALSE(o.century);
  EXPECT_FALSE(o.scan.hours);
  // An empty calm limit is not a limit of 0, which a user may also write, so the option is tested
  // for presence and not for a value.
  EXPECT_FALSE(o.scan.calmBelow);
  EXPECT_FALSE(o.scan.skipInconsistent);
  EXPECT_EQ(o.scan.panels, windrose::PanelKind::None);
  EXPECT_EQ(o.scale, windrose::PanelScale::Own);
  EXPECT_FALSE(parse({}).line.options.cardFile);  // asked for at the prompt
}

TEST(CommandLine, EveryOptionLongFormWithBlankOrEquals) {
  const Parsed p = parse({"--sectors=12", "--units", "km/h", "--format=json", "--panels", "seasons",
                          "--hours=22-04", "--calm-below", "0.5", "--skip-inconsistent",
                          "--century=19", "cards.dat"});
  ASSERT_FALSE(p.line.exitStatus) << p.err;
  const windrose::RoseOptions& o = p.line.options;
  EXPECT_EQ(o.sectors, 12);
  EXPECT_EQ(o.unit.name, "km/h");
  EXPECT_EQ(o.format, windrose::OutputFormat::Json);
  EXPECT_EQ(o.scan.panels, windrose::PanelKind::Seasons);
  ASSERT_TRUE(o.scan.hours);
  // 22-04 keeps the order written: a first hour after the last means a range past midnight, and 04
  // reads as 4.
  EXPECT_EQ(o.scan.hours->first, 22);
  EXPECT_EQ(o.scan.hours->last, 4);
  ASSERT_TRUE(o.scan.calmBelow);
  EXPECT_EQ(o.scan.calmBelow->text(), "0.5");
  EXPECT_TRUE(o.scan.skipInconsistent);
  EXPECT_EQ(o.century, 19);
  EXPECT_EQ(parse({"--format", "csv", "--panels", "months"}).line.options.format,
            windrose::OutputFormat::Csv);
  EXPECT_EQ(parse({"--panels", "months", "--scale=shared"}).line.options.scale,
            windrose::PanelScale::Shared);
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheProgram) {
  const Parsed help = parse({"--help"});
  // The status is set to 0 here, not empty as it is after a normal parse; an empty one would fail
  // this comparison.
  EXPECT_EQ(help.line.exitStatus, 0);
  for (const char* option :
       {"--format", "--sectors", "--units", "--panels", "--hours", "--calm-below",
        "--skip-inconsistent", "--century", "--version", "rsvg-convert"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.out.find("--scale own|shared"), std::string::npos);
  const Parsed version = parse({"--version"});
  EXPECT_EQ(version.line.exitStatus, 0);
  EXPECT_EQ(version.out, "windrose " WEATHEROBS_VERSION "\n");
}

TEST(CommandLine, UsageErrorsSayWhatIsWrongAndEndWithStatusTwo) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // A message here is the beginning of what must be written; one that ends in a line break pins
  // its whole first line. The value -1e-50 would round to -0 in a float, yet it is refused, so the
  // sign counts even on a value that small.
  const std::vector<Case> cases{
      {{"--sectors", "16"},
       "windrose: --sectors 16: the cards give directions in whole codes of 10 degrees, which can "
       "be neither split nor grouped evenly around north into other counts; use 36 (10 degrees) "
       "or 12 (30 degrees)\n"},
      {{"--sectors=8"}, "windrose: --sectors 8: the cards give directions"},
      {{"--units", "furlongs"},
       "windrose: --units furlongs: expected one of m/s, knots, mph, km/h\n"},
      {{"--format", "png"}, "windrose: --format png: expected one of svg, csv, json\n"},
      {{"--panels", "weeks"}, "windrose: --panels weeks: expected one of months, seasons\n"},
      {{"--scale", "mixed"}, "windrose: --scale mixed: expected one of own, shared\n"},
      {{"--century", "21"}, "windrose: --century 21: expected one of 19, 20\n"},
      {{"--hours", "25-02"}, "windrose: --hours 25-02: expected H1-H2, two hours 0 to 24"},
      {{"--hours", "7"}, "windrose: --hours 7: expected H1-H2"},
      {{"--calm-below", "-1"}, "windrose: --calm-below -1: expected a speed of 0 or more in m/s\n"},
      {{"--calm-below", "slow"}, "windrose: --calm-below slow: expected a speed"},
      {{"--calm-below", "-1e-50"}, "windrose: --calm-below -1e-50: expected a speed of 0 or more"},
      {{"--calm-below", "1e"}, "windrose: --calm-below 1e: expected a speed"},
      {{"--calm-below", "nan"}, "windrose: --calm-below nan: expected a speed"},
      {{"--bogus"}, "windrose: The following argument was not expected: --bogus\n"},
      {{"a.dat", "b.dat"}, "windrose: The following argument was not expected: b.dat\n"},
      {{"--sectors"}, "windrose: --sectors: 1 required"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.words);
    EXPECT_EQ(p.line.exitStatus, 2) << c.words[0];
    EXPECT_TRUE(p.err.starts_with(c.message)) << p.err;
    EXPECT_TRUE(p.err.ends_with("Try 'windrose --help' for more information.\n")) << p.err;
    EXPECT_EQ(p.out, "");
  }
}

// A number option of the modern programs: its bounds taken, anything else
// (out of range, not a whole number written in full) named with them.
TEST(OptionValues, ANumberOutOfItsRangeOrNotWrittenInFullIsAUsageError) {
  EXPECT_EQ(windrose::numberOf("--station", "0", 0, 99999), 0);
  EXPECT_EQ(windrose::numberOf("--station", "99999", 0, 99999), 99999);
  // Leading zeros do not make the number octal: 00042 is 42, not 34.
  EXPECT_EQ(windrose::numberOf("--station", "00042", 0, 99999), 42);
  for (const std::string text : {"100000", "-1", "12x", "", " 1", "1.0", "+1", "99999999999"}) {
    try {
      windrose::numberOf("--station", text, 0, 99999);
      ADD_FAILURE() << "taken: '" << text << "'";
    } catch (const windrose::UsageError& e) {
      EXPECT_EQ(e.message, "--station " + text + ": expected a number of 0 to 99999");
    }
  }
}

TEST(CalmLimit, TheDecimalWrittenAndAnExactComparison) {
  // text() drops a plus sign and closing zeros and puts a 0 before a bare point. Small values
  // change form between the last two cases: 25e-7 is written out as 0.0000025, while 25e-8, ten
  // times smaller, becomes 2.5e-7.
  const struct {
    const char* written;
    const char* text;
  } cases[] = {{"-0", "0"},
               {"0.0", "0"},
               {"1e-50", "1e-50"},
               {"0.5", "0.5"},
               {".5", "0.5"},
               {"5.", "5"},
               {"+12.50", "12.5"},
               {"1E+1", "10"},
               {"0.00025", "0.00025"},
               {"25e-7", "0.0000025"},
               {"25e-8", "2.5e-7"}};
  for (const auto& c : cases) {
    const auto limit = windrose::CalmLimit::parse(c.written);
    ASSERT_TRUE(limit) << c.written;
    EXPECT_EQ(limit->text(), c.text) << c.written;
  }
  const auto zero = windrose::CalmLimit::parse("-0");
  EXPECT_FALSE(zero->isCalm(0.0f));  // nothing is below 0
  // A float cannot hold 1e-50 and would make it 0, and then the speed 0 would no longer be below
  // the limit.
  const auto tiny = windrose::CalmLimit::parse("1e-50");
  EXPECT_TRUE(tiny->isCalm(0.0f));
  EXPECT_FALSE(tiny->isCalm(wfdist::speedMpsOf(1)));
  EXPECT_FALSE(tiny->isCalm(1e-45f));  // the least float is still above 1e-50
  // A card's speed against a limit just above it, and at it exactly.
  const float one = wfdist::speedMpsOf(1);
  char exact[160];
  // A float widens to double unchanged, and 60 decimals write out in full any float of at least
  // 2^-37, whose last bit is worth 2^-60 or more.
  std::snprintf(exact, sizeof exact, "%.60f", double(one));
  const auto at = windrose::CalmLimit::parse(exact);
  // A speed equal to the limit is not calm; the next float below it is.
  EXPECT_FALSE(at->isCalm(one));
  EXPECT_TRUE(at->isCalm(std::nextafter(one, 0.0f)));
  // Sixteen more digits raise the limit by 1e-76, far less than a double could show beside such a
  // speed, so the comparison has to see the digits themselves.
  const auto above = windrose::CalmLimit::parse(std::string(exact) + "0000000000000001");
  EXPECT_TRUE(above->isCalm(one));
  EXPECT_FALSE(above->isCalm(std::nextafter(one, 1.0f)));
}

}  // namespace
