// sfobex's banner, option prompt and first lines as a person at a terminal
// sees them: the program itself on a pseudo-terminal, both files named on
// the command line, the option typed at the prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "capture.h"
#include "pty_session.h"

namespace {

using pty_support::PtyOptions;
using pty_support::PtySession;
using testing_support::readFile;
using testing_support::ScratchDir;
using testing_support::writeFile;

const std::string kSfobex = SFOBEX_PROGRAM;

// Every record goes to the terminal as it ends: two blanks of each banner
// line are shown (the first blank is carriage control), and each line is
// ended by the CR LF that starts the next.
const std::string kBanner =
    "  This program reads the VORAN BBS compressed meteorological surface\r\n"
    "  data file.  The program will (1) edit the file for completeness or\r\n"
    "  (2) convert the file to National Weather Service CD144 format.  For  \r\n"
    "  option (1), a report will be produced on the screen and for option\r\n"
    "  (2) a file will be created that contains the expanded file.  Also \r\n"
    "  for option (2), missing ocurrences of \"opaque cloud cover\" will be \r\n"
    "  filled where possible.  For a detailed description of the functions\r\n"
    "  of this program read the text file SFOBEX.RME accompanying this\r\n"
    "  program.\r\n"
    "\r\n"
    "       * * * TYPE 0 FOR EDIT OPTION        \r\n"
    "             TYPE 1 FOR EXPANSION OPTION:  ";

// One hour complete, one without its opaque cover.
const std::string kCompressed =
    "123458507040025027012 5906 3\r\n"
    "1234585070401---27  7 58    \r\n";

struct Session {
  const char* name;
  std::string typed;  // after the prompt and the CR LF the read sends
  bool echo;
  std::string after;  // every byte after the banner, the prompt and that CR LF
  std::string cards;  // the card file after the run; empty: it is not made
};

TEST(SfobexOnTheTerminal, BannerPromptOptionAndWhatFollows) {
  const std::string closingNote =
      "\r\n\r\n* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION";
  const Session cases[] = {
      // The echoed option and its Enter key, then the edit heading on the
      // next line with no line feed of its own: the typed line moved the
      // cursor. The run's end ends the last line.
      {"edit, echo on", "0\n", true,
       "0\n   STN  YR MO DA HR\r\n  12345 85 07 04 01  *OPAQUE CLOUD COVER MISSING" + closingNote +
           "\r\n",
       ""},
      {"edit, echo off", "0\n", false,
       "   STN  YR MO DA HR\r\n  12345 85 07 04 01  *OPAQUE CLOUD COVER MISSING" + closingNote +
           "\r\n",
       ""},
      {"expansion, echo on", "1\n", true, "1\n   * * * EXPANDING - STATION/YEAR: 12345 85\r\n",
       "1234585070400250                      2712     59      6                      3\r\n"
       "1234585070401---                      27 7     58                             0\r\n"},
  };
  for (const Session& s : cases) {
    SCOPED_TRACE(s.name);
    ScratchDir dir;
    writeFile(dir.path() / "in.cmp", kCompressed);
    PtySession session(kSfobex, {"in.cmp", "out.crd"}, PtyOptions{s.echo, dir.path().string()});
    // The read sends CR LF first, since the prompt left its line open.
    ASSERT_TRUE(session.waitFor(kBanner + "\r\n"))
        << "got " << testing::PrintToString(session.output());
    EXPECT_EQ(session.output(), kBanner + "\r\n");
    session.type(s.typed);
    EXPECT_EQ(session.finish(), 0);
    EXPECT_EQ(session.output(), kBanner + "\r\n" + s.after);
    if (s.cards.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.crd"));
    } else {
      EXPECT_EQ(readFile(dir.path() / "out.crd"), s.cards);
    }
  }
}

// The end of the terminal's input at the option: the report after the CR LF
// the read sent, nothing of the program after it, and the CR LF of the run's
// end for the line the prompt left open.
TEST(SfobexOnTheTerminal, EndOfInputAtTheOption) {
  ScratchDir dir;
  writeFile(dir.path() / "in.cmp", kCompressed);
  PtySession session(kSfobex, {"in.cmp", "out.crd"}, PtyOptions{false, dir.path().string()});
  ASSERT_TRUE(session.waitFor(kBanner + "\r\n"));
  session.type("\x04");
  EXPECT_EQ(session.finish(), 1);
  EXPECT_EQ(session.output(),
            kBanner + "\r\n" +
                "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.crd"));
}

}  // namespace
