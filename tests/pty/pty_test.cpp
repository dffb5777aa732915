// The console as a person at a terminal meets it: units 5 and 6 share the
// terminal and its line state, the file-name prompt is answered there, and a
// typed line ends the input or overflows the terminal's block.
//
// The program runs on a pseudo-terminal whose output is passed unchanged and
// whose echo is off (unless a case says otherwise), so the bytes compared
// are exactly the bytes the program sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "pty_session.h"

namespace {

using pty_support::PtyOptions;
using pty_support::PtySession;
using testing_support::ScratchDir;
using testing_support::writeFile;

const std::string kProgram = PTY_PROGRAM;
const std::string kPrompt = "File name missing or blank - please enter file name\r\nUNIT 7? ";
const std::string kCtrlZ = "\x16\x1a";  // Ctrl-V Ctrl-Z: the character itself, not the suspend key
const std::string kEndOfInputReport =
    "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n";
const std::string kOverflowReport =
    "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n";

struct Typed {
  std::string waitFor;  // output that must have arrived before the keys are typed
  std::string keys;
};

struct Dialogue {
  const char* name;
  std::string scenario;
  std::vector<Typed> typing;
  std::string expected;  // every byte the terminal receives
  int status;
};

void runDialogue(const Dialogue& d, const std::vector<std::string>& arguments = {},
                 const PtyOptions& options = {}) {
  SCOPED_TRACE(d.name);
  std::vector<std::string> args{d.scenario};
  args.insert(args.end(), arguments.begin(), arguments.end());
  PtySession session(kProgram, args, options);
  for (const Typed& t : d.typing) {
    ASSERT_TRUE(session.waitFor(t.waitFor)) << "waiting for " << testing::PrintToString(t.waitFor)
                                            << ", got " << testing::PrintToString(session.output());
    session.type(t.keys);
  }
  const int status = session.finish();
  EXPECT_EQ(session.output(), d.expected);
  EXPECT_EQ(status, d.status);
}

// A read right after a write starts on a new line (CR LF before the read);
// after the read the next blank-column-1 record gets no line feed, since the
// typed line has already moved the cursor.
TEST(SharedConsole, ReadAfterWriteEndsTheLineAndTheNextRecordStaysOnItsLine) {
  const Dialogue cases[] = {
      {"write, read, write",
       "read-after-write",
       {{"NUMBER?\r\n", "42\n"}},
       "NUMBER?\r\nGOT    42\r\n",
       0},
      {"a read with no line open sends nothing before it",
       "read-first",
       {{"", "7\n"}},
       "GOT     7\r\n",
       0},
      {"every read ends the line the last write left open",
       "lines-to-the-end",
       {{"", "abc\n"}, {"GOT abc     \r\n", "defghijkl\n"}, {"GOT defghijk\r\n", "\x04"}},
       // The end of the input takes no record, so the line is still counted
       // open and the last record starts with CR LF.
       "GOT abc     \r\nGOT defghijk\r\n\r\nEND\r\n",
       0},
  };
  for (const Dialogue& d : cases) runDialogue(d);
}

TEST(SharedConsole, WhatAPersonSeesWithTheEchoOn) {
  // The typed line and its Enter key are echoed between the CR LF the read
  // sends and the next record.
  runDialogue(
      {"echo", "read-after-write", {{"NUMBER?\r\n", "42\n"}}, "NUMBER?\r\n42\nGOT    42\r\n", 0},
      {}, PtyOptions{true, ""});
}

// A typed line whose last character is Ctrl-Z ends the input, and so does
// the terminal's own end of input (VEOF at the start of a line).
TEST(TypedEndOfInput, CtrlZLineAndTerminalEndOfFile) {
  const Dialogue cases[] = {
      {"Ctrl-Z alone where the end is allowed",
       "lines-to-the-end",
       {{"", "abc\n"}, {"GOT abc     \r\n", kCtrlZ + "\n"}},
       "GOT abc     \r\n\r\nEND\r\n",
       0},
      {"Ctrl-Z after text: nothing of the line is read",
       "lines-to-the-end",
       {{"", "AB" + kCtrlZ + "\n"}},
       "END\r\n",
       0},
      {"VEOF at the start of a line where the end is allowed",
       "lines-to-the-end",
       {{"", "\x04"}},
       "END\r\n",
       0},
      {"Ctrl-Z where the end is not allowed",
       "read-after-write",
       {{"NUMBER?\r\n", kCtrlZ + "\n"}},
       "NUMBER?\r\n" + kEndOfInputReport + "\r\n",
       1},
      {"VEOF where the end is not allowed",
       "read-after-write",
       {{"NUMBER?\r\n", "\x04"}},
       "NUMBER?\r\n" + kEndOfInputReport + "\r\n",
       1},
      {"Ctrl-Z not last on the line is data",
       "lines-to-the-end",
       {{"", kCtrlZ + "AB\n"},
        {"GOT \x1a"
         "AB     \r\n",
         "\x04"}},
       "GOT \x1a"
       "AB     \r\n\r\nEND\r\n",
       0},
  };
  for (const Dialogue& d : cases) runDialogue(d);
}

// A typed line fits one block of 132 characters with its CR LF: 130
// characters are read, 131 or more end the run with F6407.
TEST(TypedLine, MoreThanOneHundredThirtyCharactersOverflowTheTerminal) {
  const std::string fits = "12345" + std::string(125, ' ');
  const std::string tooLong = fits + " ";
  const std::string farTooLong = std::string(300, '9');
  const Dialogue cases[] = {
      {"130 characters",
       "read-after-write",
       {{"NUMBER?\r\n", fits + "\n"}},
       "NUMBER?\r\nGOT 12345\r\n",
       0},
      {"131 characters",
       "read-after-write",
       {{"NUMBER?\r\n", tooLong + "\n"}},
       "NUMBER?\r\n" + kOverflowReport + "\r\n",
       1},
      {"300 characters",
       "read-after-write",
       {{"NUMBER?\r\n", farTooLong + "\n"}},
       "NUMBER?\r\n" + kOverflowReport + "\r\n",
       1},
  };
  for (const Dialogue& d : cases) runDialogue(d);
}

// The rest of an overflowing line is read to its end before the report, so
// nothing of it is left for the shell to run once the program has ended.
TEST(TypedLine, TheRestOfAnOverflowingLineIsNotLeftInTheTerminal) {
  for (const std::size_t length : {131, 300, 1000}) {
    PtySession session(kProgram, {"--then-queue", "read-after-write"});
    ASSERT_TRUE(session.waitFor("NUMBER?\r\n"));
    session.type(std::string(length, '9') + "\n");
    EXPECT_EQ(session.finish(), 1);
    EXPECT_EQ(session.output(), "NUMBER?\r\n" + kOverflowReport + "\r\nQUEUED 0\r\n") << length;
  }
}

// The file-name prompt answered on the terminal. A prompt while a line is
// open ends that line first and leaves it counted open, so the next record
// starts with CR LF: one empty line stands between the reply and it.
TEST(FileNamePrompt, AnsweredOnTheTerminal) {
  ScratchDir dir;
  writeFile(dir / "cards.dat", "ABCDEFGHIJ\r\n");
  const Dialogue cases[] = {
      {"prompt while a line is open",
       "prompt-after-write",
       {{kPrompt, "cards.dat\n"}},
       "BEFORE\r\n" + kPrompt + "\r\nGOT ABCDEFGH\r\n",
       0},
      {"prompt with no line open",
       "prompt-first",
       {{kPrompt, "cards.dat\n"}},
       kPrompt + "GOT ABCDEFGH\r\n",
       0},
      {"a blank reply asks again; the reply is trimmed",
       "prompt-first",
       {{kPrompt, "   \n"}, {kPrompt + kPrompt, "  cards.dat  \n"}},
       kPrompt + kPrompt + "GOT ABCDEFGH\r\n",
       0},
      {"asked again while a line is open, each time after CR LF",
       "prompt-after-write",
       {{kPrompt, "\n"}, {kPrompt + "\r\n" + kPrompt, "cards.dat\n"}},
       "BEFORE\r\n" + kPrompt + "\r\n" + kPrompt + "\r\nGOT ABCDEFGH\r\n",
       0},
      {"no such file",
       "prompt-first",
       {{kPrompt, "missing.dat\n"}},
       kPrompt + "\r\nrun-time error F6416: OPEN(missing.dat)\r\n- file not found\r\n",
       1},
      {"the terminal's end of input at the prompt",
       "prompt-first",
       {{kPrompt, "\x04"}},
       kPrompt + kEndOfInputReport,
       1},
  };
  for (const Dialogue& d : cases) runDialogue(d, {}, PtyOptions{false, dir.path().string()});
}

}  // namespace
