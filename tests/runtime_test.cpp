// Whole writes and reads through a run: the console byte stream with its
// carriage control, file records, internal records, the end of input, the
// binding of units, and the stop, normal end and error reports.
#include "recio/runtime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "capture.h"
#include "recio/card.h"

namespace {

using recio::Format;
using recio::ReadStatus;
using recio::Runtime;
using testing_support::Captured;
using testing_support::readFile;
using testing_support::report;
using testing_support::runCaptured;
using testing_support::ScratchDir;
using testing_support::writeFile;

// Column one of a console record is carriage control, so of these 27 blanks only 26 appear in the
// output. The expected texts below are all one column shorter than the formats suggest.
constexpr Format kWindSpeedLine{"(27X,'WIND SPEED (METERS/SECOND)')"};
constexpr Format kYearLine{"(1X,'YEAR  19',I2,/,/)"};
// The widths add up to 8 + 2 + 17 + 2 * (5 + 10) + 2 + 5 = 64 columns. With column one taken as
// control, 63 are shown, which is the size the piecewise test checks.
constexpr Format kCountRow{"(8X,I2,17X,2(I5,10X),2X,I5)"};
constexpr Format kTotalLine{"(11X,'TOTAL',20X,I5,/)"};
// The two leading slashes each end an empty record before the totals. The test passes two values
// for three integer fields, so the walk stops at the last I5 and the closing slash is not reached.
constexpr Format kTotals{"(/,/,1X,'TOTAL',22X,2(I5,10X),2X,I5,/)"};
constexpr Format kTitle{"(20A4)"};
constexpr Format kNote{"(10X,/,' * OPAQUE WILL BE DERIVED')"};
constexpr Format kOneField{"(I5)"};
constexpr Format kPage{"('1','STATION NUMBER: ',1X,I5)"};
constexpr Format kZero{"('0','AFTER A GAP')"};
constexpr Format kOver{"('+','OVER')"};
// The second number in I5.5 and I2.2 is a minimum count of digits, so 1 under I2.2 is written as
// "01" and not as " 1".
constexpr Format kCard{"(I5.5,4I2.2,A3)"};
constexpr Format kText3{"(A3)"};
constexpr Format kI5{"(I5)"};

// --- writes ---------------------------------------------------------------

TEST(ConsoleWrite, FirstRecordStaysOnTheCurrentLineAndBlankColumnOneIsHidden) {
  // No line is open at the start, so the blank control sends nothing ahead of the text. The CR LF
  // in the expected output comes from the end of the run, which closes the line the record left
  // open.
  Captured c = runCaptured([](Runtime& rt) { rt.formattedWrite(6, kWindSpeedLine); });
  EXPECT_EQ(c.out, std::string(26, ' ') + "WIND SPEED (METERS/SECOND)\r\n");
  EXPECT_EQ(c.status, 0);
}

// A record leaves its line open, and the control of the next record decides what goes out before
// its text. This is why the writes share one run: every expected piece depends on the state left
// by the write before it.
TEST(ConsoleWrite, CarriageControlOfEveryKind) {
  Captured c = runCaptured([](Runtime& rt) {
    rt.formattedWrite(6, kYearLine, std::int32_t{88});  // three records, two empty
    rt.formattedWrite(6, kZero);
    rt.formattedWrite(6, kOver);
    rt.formattedWrite(6, kPage, std::int32_t{1234});
  });
  EXPECT_EQ(c.out,
            "YEAR  1988\r\n\r\n"                 // the two empty records
            "\r\n\r\nAFTER A GAP"                // "0" with an open line: an empty line first
            "\rOVER"                             // "+" returns to the start of the line
            "\r\n\f\b \rSTATION NUMBER:   1234"  // "1" starts a new page
            "\r\n");                             // the end of the run ends the open line
}

// With no open line, "0" sends one CR LF where it would otherwise send two. "1" sends the same
// bytes whether a line is open or not.
TEST(ConsoleWrite, PageStartWhenNoLineIsOpenAndZeroWithoutOpenLine) {
  Captured c = runCaptured([](Runtime& rt) { rt.formattedWrite(6, kPage, std::int32_t{5}); });
  EXPECT_EQ(c.out, "\r\n\f\b \rSTATION NUMBER:      5\r\n");
  Captured z = runCaptured([](Runtime& rt) { rt.formattedWrite(6, kZero); });
  EXPECT_EQ(z.out, "\r\nAFTER A GAP\r\n");
}

// Blanks from X are held back until a later field needs them, so a record that ends in X has no
// trailing blanks. The totals record ends right after its second value, and the 10X that opens the
// note leaves an empty record.
TEST(ConsoleWrite, PendingBlanksMeetAndAreDroppedAtTheRecordEnd) {
  Captured c = runCaptured([](Runtime& rt) {
    rt.formattedWrite(6, kCountRow, std::int32_t{5}, std::int32_t{10}, std::int32_t{20},
                      std::int32_t{30});
    rt.formattedWrite(6, kTotalLine, std::int32_t{7});
    rt.formattedWrite(6, kTotals, std::int32_t{1}, std::int32_t{2});
    rt.formattedWrite(6, kNote);
  });
  const std::string row = std::string(7, ' ') + " 5" + std::string(17, ' ') + "   10" +
                          std::string(10, ' ') + "   20" + std::string(12, ' ') + "   30";
  const std::string total = std::string(10, ' ') + "TOTAL" + std::string(20, ' ') + "    7";
  const std::string totals =
      "TOTAL" + std::string(22, ' ') + "    1" + std::string(10, ' ') + "    2";
  // Four line ends follow the total line: one for the empty record after its own slash, two for
  // the slashes that open the totals format, and one to start the totals record itself.
  EXPECT_EQ(c.out, row + "\r\n" + total + "\r\n" + "\r\n" + "\r\n" + "\r\n" + totals + "\r\n" +
                       "\r\n* OPAQUE WILL BE DERIVED\r\n");
}

TEST(ConsoleWrite, ValuesBeyondTheFormatRevertAndRepeatedFieldsStopEarly) {
  Captured c = runCaptured([](Runtime& rt) {
    // Three values meet a format with one field, so the format starts again for each value and
    // each start makes a new record. "    1" loses its first blank to the control column and
    // appears as "   1".
    rt.formattedWrite(6, kOneField, std::int32_t{1}, std::int32_t{2}, std::int32_t{3});
    // In little-endian order 0x20424120 is stored as the bytes " AB ", whose first blank is the
    // control column. The five blank words give 20 blanks and 0x44434241 gives "ABCD". The 13
    // fields of 20A4 left without a value add nothing.
    const std::array<std::int32_t, 7> title{0x20424120, 0x20202020, 0x20202020, 0x20202020,
                                            0x20202020, 0x20202020, 0x44434241};
    rt.formattedWrite(6, kTitle, title);  // integers under A: their bytes in storage order
  });
  EXPECT_EQ(c.out,
            "   1\r\n   2\r\n   3\r\n" + std::string("AB ") + std::string(20, ' ') + "ABCD\r\n");
}

TEST(ConsoleWrite, PiecewiseValuesFormOneWalk) {
  Captured c = runCaptured([](Runtime& rt) {
    // The writer keeps its place in the format between calls to put, so four single values fill
    // one record just as one formattedWrite with four values does. The call to finish ends the
    // record.
    recio::RecordWriter w = rt.beginWrite(6, kCountRow);
    for (std::int32_t v : {5, 10, 20, 30}) w.put(v);
    w.finish();
  });
  // 63 shown columns, plus the CR LF that the end of the run sends.
  EXPECT_EQ(c.out.size(), 63u + 2u);
}

TEST(FileWrite, RecordsAreWrittenWholeWithCrLfAndAnExistingFileIsCut) {
  ScratchDir dir;
  // The old content is much longer than the four new records, so any of it left in place would
  // show up in the comparison below.
  writeFile(dir / "cards.dat", std::string(10000, 'x'));
  Captured c = runCaptured(
      [](Runtime& rt) {
        for (int i = 0; i < 3; ++i)
          rt.formattedWrite(8, kCard, std::int32_t{12345}, std::int32_t{88}, std::int32_t{1},
                            std::int32_t{2}, std::int32_t{3}, std::string_view("XYZ"));
        rt.formattedWrite(8, kZero);  // no carriage control on a file
      },
      "", {dir / "cards.dat"});
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.out, "");
  const std::string card = "1234588010203XYZ\r\n";
  EXPECT_EQ(readFile(dir / "cards.dat"), card + card + card + "0AFTER A GAP\r\n");
}

TEST(FileWrite, CardOfSeventyNineColumns) {
  ScratchDir dir;
  Captured c = runCaptured(
      [](Runtime& rt) {
        // The numbers make the first 13 columns, 01234 85 07 04 13, and the three dashes follow.
        // The texts after them land in fixed columns with blanks between, which the checks below
        // pick out by offset.
        rt.formattedWrite(8, recio::kCardWriteFormat, std::int32_t{1234}, std::int32_t{85},
                          std::int32_t{7}, std::int32_t{4}, std::int32_t{13},
                          std::string_view("---"), std::string_view("27"), std::string_view("N"),
                          std::string_view("7"), std::string_view("-"), std::string_view("05"),
                          std::string_view("-"), std::string_view("3"));
      },
      "", {dir / "out.crd"});
  const std::string card = readFile(dir / "out.crd");
  // 79 columns and the CR LF. This is an ASSERT because the offsets used below, up to 78, need a
  // card of the full length.
  ASSERT_EQ(card.size(), 81u);
  EXPECT_EQ(card.substr(0, 16), "0123485070413---");
  EXPECT_EQ(card.substr(38, 4), "27N7");
  EXPECT_EQ(card.substr(46, 3), "-05");
  EXPECT_EQ(card[55], '-');
  EXPECT_EQ(card.substr(78), "3\r\n");
  // Columns at offsets 16 to 37 are all blank, so the first text after the dashes starts exactly
  // at 38.
  EXPECT_EQ(card.find_first_not_of(' ', 16), 38u);
}

// A text shorter than its field is set to the right, so "7" under A3 gives "  7". A longer one
// keeps its leftmost characters, so "ABC" under A2 gives "AB", and the rest of the variable is
// filled with blanks. No column is taken as carriage control here: 1X stays visible in " AB".
TEST(InternalWrite, OneTextFieldPlacedAsTheWalkPlacesIt) {
  struct Case {
    const char* format;
    const char* text;
    const char* expected;  // in a variable of three characters
  } cases[] = {
      {"(A3)", "12 ", "12 "}, {"(A3)", "7", "  7"},     {"(A2)", "ABC", "AB "},
      {"(A2)", "X", " X "},   {"(1X,A2)", "AB", " AB"}, {"(A1)", "", "   "},
  };
  for (const Case& k : cases) {
    const Format f{k.format};
    Captured c = runCaptured([&](Runtime& rt) {
      // The question marks would remain in any position that the write failed to fill, so a
      // missing blank cannot pass unnoticed.
      std::array<char, 3> t{'?', '?', '?'};
      rt.internalWrite(t, f, std::string_view(k.text));
      EXPECT_EQ(std::string(t.data(), 3), k.expected) << k.format << " " << k.text;
    });
    EXPECT_EQ(c.status, 0) << c.err;
  }
}

TEST(InternalWrite, FillsTheVariableAndRejectsALongerRecord) {
  Captured c = runCaptured([](Runtime& rt) {
    std::array<char, 3> t{};
    rt.internalWrite(t, kText3, std::string_view("12 "));
    EXPECT_EQ(std::string(t.data(), 3), "12 ");
    std::array<char, 2> two{};
    rt.internalWrite(two, Format{"(A2)"}, std::string_view("10"));
    EXPECT_EQ(std::string(two.data(), 2), "10");
    // Three characters do not fit a variable of two. The error ends the run, so this has to be the
    // last statement of the body.
    rt.internalWrite(two, kText3, std::string_view("123"));
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, report("F6600", "WRITE(internal", "internal file overflow"));
}

struct PairingCase {
  const char* name;
  std::function<void(Runtime&)> write;
  const char* code;
  const char* message;
};

// Each body joins two writes with the comma operator, which runs the left one first. The second
// write places 'LOST' and then meets a value that does not suit its field. The output must hold
// only the first record, so a record may not reach the console before its walk has succeeded.
TEST(WritePairing, WrongFieldEndsTheRunAndTheRecordInProgressIsNeverShown) {
  const PairingCase cases[] = {
      {"integer under F",
       [](Runtime& rt) {
         rt.formattedWrite(6, Format{"(1X,'SHOWN')"}),
             rt.formattedWrite(6, Format{"(1X,'LOST',F7.6)"}, std::int32_t{1});
       },
       "F6207", "I edit descriptor expected for INTEGER"},
      {"real under I",
       [](Runtime& rt) {
         rt.formattedWrite(6, Format{"(1X,'SHOWN')"}),
             rt.formattedWrite(6, Format{"(1X,'LOST',I5)"}, 1.0f);
       },
       "F6206", "E, F, D or G edit descriptor expected for REAL"},
      {"text under I",
       [](Runtime& rt) {
         rt.formattedWrite(6, Format{"(1X,'SHOWN')"}),
             rt.formattedWrite(6, Format{"(1X,'LOST',I5)"}, std::string_view("A"));
       },
       "F6205", "A edit descriptor expected for CHARACTER"},
  };
  for (const PairingCase& pc : cases) {
    Captured c = runCaptured(pc.write);
    EXPECT_EQ(c.status, 1) << pc.name;
    EXPECT_EQ(c.out, "SHOWN\r\n") << pc.name;
    // The code follows the type of the value and not the field it met: an integer gives F6207, a
    // real F6206 and a text F6205.
    EXPECT_EQ(c.err, report(pc.code, "WRITE(CON", pc.message)) << pc.name;
  }
}

// --- the end of a run -----------------------------------------------------

TEST(RunEnd, StopMessageEndsTheLastLineAndTheConsoleIsClosed) {
  // The stop ends the open line, writes its message as a line and then sends one more CR LF. The
  // exit status is 0, the same as at a normal end.
  Captured c = runCaptured([](Runtime& rt) {
    rt.formattedWrite(6, kWindSpeedLine);
    rt.stopRun();
  });
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.out, std::string(26, ' ') +
                       "WIND SPEED (METERS/SECOND)\r\nStop - Program terminated.\r\n\r\n");
}

TEST(RunEnd, NormalEndSendsOneCrLfOnlyWhenALineIsOpen) {
  EXPECT_EQ(runCaptured([](Runtime& rt) { rt.formattedWrite(6, kZero); }).out,
            "\r\nAFTER A GAP\r\n");
  // A body that writes nothing leaves no line open, so the end of the run adds no bytes at all.
  Captured quiet = runCaptured([](Runtime&) {});
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.status, 0);
}

TEST(RunEnd, ErrorReportGoesToStandardErrorAfterWhatWasShown) {
  Captured c = runCaptured([](Runtime& rt) {
    rt.formattedWrite(6, kWindSpeedLine);
    std::int32_t v = 0;
    // The captured input is empty and the end is not allowed here (false), so the read does not
    // return but ends the run with status 1.
    rt.formattedRead(5, kI5, false, v);
  });
  EXPECT_EQ(c.status, 1);
  // The report is spelled out in full here, where other tests build it with report(). It starts
  // with its own CR LF, while the CR LF that closes the console line goes to the console stream.
  EXPECT_EQ(c.err, "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
  EXPECT_EQ(c.out, std::string(26, ' ') + "WIND SPEED (METERS/SECOND)\r\n");
}

// --- reads ----------------------------------------------------------------

struct ReadCase {
  const char* format;
  const char* line;
  std::vector<std::int32_t> expected;
};

// A comma ends a field early. For "12345,88,1" the I5 takes five digits, the next I2 meets the
// comma at once and gives 0, another I2 takes "88", the next meets the second comma and gives 0,
// and the last gives 1. Blanks within a field are skipped, so "1 2 3" under I5 is 123, and fields
// past the end of the record give 0.
TEST(Read, IntegerRecordsUnderTheirFormats) {
  const ReadCase cases[] = {
      {"(I5,4I2)", "1,2,3,4,5", {1, 2, 3, 4, 5}},
      {"(I5,4I2)", "12345,88,1", {12345, 0, 88, 0, 1}},
      {"(I5,4I2)", "12345 88 1 12 3", {12345, 8, 8, 1, 12}},
      {"(I5,2I2,29X,2I2)", "0123488070413---                      2712", {1234, 88, 7, 27, 12}},
      {"(I5,2I2,29X,2I2)", "01234880704", {1234, 88, 7, 0, 0}},
      {"(I1)", " 1", {0}},
      {"(I1)", "12", {1}},
      {"(I1)", "", {0}},
      {"(I2)", "8 ", {8}},
      {"(I5)", "1 2 3\r", {123}},
  };
  for (const ReadCase& rc : cases) {
    // The filler -99 appears in no expected list, so a 0 in the result proves that the read stored
    // it.
    std::vector<std::int32_t> got(rc.expected.size(), -99);
    const Format f{rc.format};
    Captured c = runCaptured(
        [&](Runtime& rt) {
          EXPECT_EQ(rt.formattedRead(5, f, false, std::span<std::int32_t>(got)), ReadStatus::Ok);
        },
        std::string(rc.line) + "\r\n");
    EXPECT_EQ(c.status, 0) << rc.format << " on " << rc.line << c.err;
    EXPECT_EQ(got, rc.expected) << rc.format << " on " << rc.line;
  }
}

TEST(Read, RealsAndTextsAndShortRecords) {
  Captured c = runCaptured(
      [](Runtime& rt) {
        // Each read takes the next record of the input given at the end of the call, so the order
        // of the reads must match the order of those lines. The first line fills only two of the
        // five F5.0 fields, and the other three become 0.
        std::array<float, 5> limits{};
        rt.formattedRead(5, Format{"(5F5.0)"}, false, limits);
        EXPECT_EQ(limits, (std::array<float, 5>{1.5f, 3.0f, 0.0f, 0.0f, 0.0f}));
        std::array<std::int32_t, 7> title{};
        rt.formattedRead(5, Format{"(20A4)"}, false, title);
        // Seven integers under A4 take 28 bytes. The record has 10 characters, so the remaining 18
        // bytes are blanks.
        std::string bytes(reinterpret_cast<const char*>(title.data()), 28);
        EXPECT_EQ(bytes, "TEN CHARS!" + std::string(18, ' '));
        std::array<char, 3> t{};
        rt.formattedRead(5, Format{"(A4)"}, false, t);
        // The field is wider than the variable, so the rightmost three characters of "WXYZ" are
        // kept.
        EXPECT_EQ(std::string(t.data(), 3), "XYZ");
        rt.formattedRead(5, Format{"(A2)"}, false, t);
        // The field is narrower than the variable, so its two characters go to the left and a
        // blank follows. This last line has no line end and still counts as a record.
        EXPECT_EQ(std::string(t.data(), 3), "WX ");
      },
      "  1.5  3.0\r\nTEN CHARS!\r\nWXYZ\nWX");
  EXPECT_EQ(c.status, 0) << c.err;
}

// The text itself serves as the record, so no unit is involved and the report names "internal".
// The bad integer comes last because it ends the run.
TEST(Read, InternalReadsOfShortTexts) {
  Captured c = runCaptured([](Runtime& rt) {
    std::array<char, 1> a{}, b{}, d{};
    rt.internalRead("1 2", Format{"(3A1)"}, a, b, d);
    EXPECT_EQ(std::string({a[0], b[0], d[0]}), "1 2");
    std::array<char, 2> two{};
    rt.internalRead("-12", Format{"(A1,A2)"}, a, two);
    EXPECT_EQ(std::string({a[0], two[0], two[1]}), "-12");
    std::int32_t v = 0;
    rt.internalRead(" 12", Format{"(I3)"}, v);
    EXPECT_EQ(v, 12);
    rt.internalRead("ABC", Format{"(I3)"}, v);
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, report("F6101", "READ(internal", "invalid INTEGER"));
}

struct ReadErrorCase {
  const char* format;
  const char* line;
  const char* code;
  const char* message;
};

// The cases cover a point in an integer, an exponent without digits, a value too large for a REAL,
// a second radix mark, a radix of 99, and a literal in a format used for reading.
TEST(Read, FieldErrorsEndTheRunWithTheirReports) {
  const ReadErrorCase cases[] = {
      {"(I2)", "3.", "F6101", "invalid INTEGER"},
      {"(F5.0)", "1.5E", "F6103", "invalid REAL"},
      {"(F5.0)", "1E99", "F6104", "REAL math overflow"},
      {"(I5)", "#7#FF", "F6302", "multiple radix specifiers"},
      {"(I5)", "99#11", "F6303", "illegal radix specifier"},
      {"('X',I5)", "1", "F6509", "H or apostrophe edit descriptor illegal on input"},
  };
  for (const ReadErrorCase& rc : cases) {
    const Format f{rc.format};
    Captured c = runCaptured(
        [&](Runtime& rt) {
          float r = 0;
          std::int32_t i = 0;
          // The kind of the last item in the format selects the target. A target that did not suit
          // the field would end the run with the pairing error and not with the error under test.
          if (f[f.size() - 1].kind == recio::ItemKind::Real)
            rt.formattedRead(5, f, false, r);
          else
            rt.formattedRead(5, f, false, i);
        },
        std::string(rc.line) + "\n");
    EXPECT_EQ(c.status, 1) << rc.format << " " << rc.line;
    EXPECT_EQ(c.err, report(rc.code, "READ(CON", rc.message)) << rc.format << " " << rc.line;
  }
}

// The input "12" is a valid number for each of these fields, so the failures come from the kind of
// the target alone. The message for a REAL has a comma before "or" that the one for writes lacks.
TEST(Read, TargetsOfTheWrongKind) {
  struct Case {
    std::function<void(Runtime&)> read;
    const char* code;
    const char* message;
  } cases[] = {
      {[](Runtime& rt) {
         std::int32_t i;
         rt.formattedRead(5, Format{"(F5.0)"}, false, i);
       },
       "F6207", "I edit descriptor expected for INTEGER"},
      {[](Runtime& rt) {
         float r;
         rt.formattedRead(5, Format{"(I5)"}, false, r);
       },
       "F6206", "E, F, D, or G edit descriptor expected for REAL"},
      {[](Runtime& rt) {
         std::array<char, 2> t;
         rt.formattedRead(5, Format{"(I2)"}, false, t);
       },
       "F6205", "A edit descriptor expected for CHARACTER"},
  };
  for (const Case& k : cases) {
    Captured c = runCaptured(k.read, "12\n");
    EXPECT_EQ(c.err, report(k.code, "READ(CON", k.message));
    EXPECT_EQ(c.status, 1);
  }
}

// --- the end of the input ---------------------------------------------------

std::vector<std::string> readAll(const std::string& content) {
  ScratchDir dir;
  writeFile(dir / "data", content);
  std::vector<std::string> records;
  Captured c = runCaptured(
      [&](Runtime& rt) {
        std::array<char, 8> t{};
        while (rt.formattedRead(7, Format{"(A8)"}, true, t) == ReadStatus::Ok)
          records.emplace_back(t.data(), t.size());
      },
      "", {dir / "data"});
  EXPECT_EQ(c.status, 0) << c.err;
  return records;
}

// Zero bytes and 0x1A at the very end of the file make no record and are not part of the last one,
// yet a zero byte inside a line is data. A last line without a line end counts. Everything between
// a CR and the next LF is dropped, as "A\rjunk\n" shows.
TEST(EndOfInput, LastLinesAndEndFillers) {
  using V = std::vector<std::string>;
  EXPECT_EQ(readAll(""), V{});
  EXPECT_EQ(readAll("A\r\nB"), (V{"A       ", "B       "}));
  EXPECT_EQ(readAll("A\r\n\x1a"), V{"A       "});
  EXPECT_EQ(readAll("A\r\nB\x1a\x1a"), (V{"A       ", "B       "}));
  // The explicit length is needed because a plain literal would be cut at its first zero byte.
  EXPECT_EQ(readAll(std::string("A\r\n\0\0\x1a", 6)), V{"A       "});
  EXPECT_EQ(readAll(std::string("A\0B\n", 4)), V{std::string("A\0B     ", 8)});
  EXPECT_EQ(readAll("A\rjunk\nB\n"), (V{"A       ", "B       "}));
  EXPECT_EQ(readAll("\n\n"), (V{"        ", "        "}));
}

TEST(EndOfInput, LinesLongerThanAnyBufferAreReadAndPassedOver) {
  // The line is 3 MiB long, of which A8 takes eight columns. "NEXT" is read correctly only if the
  // rest of the line has been passed over up to its line end.
  std::string big(3 * 1024 * 1024, 'x');
  big.replace(0, 4, "LONG");
  EXPECT_EQ(readAll(big + "\r\nNEXT\r\n" + big),
            (std::vector<std::string>{"LONGxxxx", "NEXT    ", "LONGxxxx"}));
  // A long stretch of end fillers must not turn into a record either, however many bytes have to
  // be looked at to tell.
  EXPECT_EQ(readAll("A\n" + std::string(100000, '\x1a')), std::vector<std::string>{"A       "});
}

// Reads of a file until one ends the run: the end returns EndOfFile where
// it is allowed (changing no target) and is F6501 where it is not; any read
// after the end is F6405.
TEST(EndOfInput, TheEndAndAnyReadBeyondIt) {
  using S = ReadStatus;
  const struct {
    const char* content;
    std::vector<bool> endAllowed;  // one per read; the last one fails
    std::vector<ReadStatus> before;
    const char* code;
    const char* message;
  } cases[] = {
      {"1\r\n",
       {true, true, true},
       {S::Ok, S::EndOfFile},
       "F6405",
       "external I/O illegal beyond end of file"},
      {"", {true, false}, {S::EndOfFile}, "F6405", "external I/O illegal beyond end of file"},
      {"", {false}, {}, "F6501", "end of file encountered"},
      {"1\r\n", {false, false}, {S::Ok}, "F6501", "end of file encountered"},
  };
  for (const auto& k : cases) {
    ScratchDir dir;
    writeFile(dir / "data", k.content);
    std::vector<ReadStatus> statuses;
    std::int32_t v = 0;
    Captured c = runCaptured(
        [&](Runtime& rt) {
          // A read that ends the run does not return, so its status is never pushed. That is why
          // each list of expected statuses is one shorter than its list of flags.
          for (const bool allowed : k.endAllowed)
            statuses.push_back(rt.formattedRead(7, kI5, allowed, v));
        },
        "", {dir / "data"});
    EXPECT_EQ(statuses, k.before) << k.content;
    // The variable holds 1 from the record that was read, or its initial 0 for an empty file. A
    // read that meets the end must leave it as it was.
    EXPECT_EQ(v, *k.content ? 1 : 0) << "no target changes at the end";
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.err, report(k.code, "READ(" + (dir / "data"), k.message));
  }
}

// --- binding units --------------------------------------------------------

// A program that reads a number from the unit and writes it on unit 8.
std::function<void(Runtime&)> copyNumberToUnit8(int from) {
  // The read comes first, so its unit is bound before unit 8. With unit 7 the first argument is
  // the input and the second the output; with unit 5 the console is read and only unit 8 needs a
  // name.
  return [from](Runtime& rt) {
    std::int32_t v = 0;
    rt.formattedRead(from, kI5, false, v);
    rt.formattedWrite(8, kI5, v);
  };
}

TEST(Binding, PromptWhenNoArgumentIsLeftAndTheReplyIsTrimmed) {
  ScratchDir dir;
  writeFile(dir / "cards.dat", "42\r\n");
  const std::string name = dir / "cards.dat";
  Captured c = runCaptured(
      [](Runtime& rt) {
        std::int32_t v = 0;
        // This takes the "1" from the console input, so the lines after it are left as replies to
        // the prompt.
        rt.formattedRead(5, kI5, false, v);  // a request line, then the reply
        rt.formattedWrite(6, kWindSpeedLine);
        rt.formattedRead(7, kI5, false, v);
        EXPECT_EQ(v, 42);
        rt.formattedWrite(6, kZero);
      },
      "1\n\n   \r\n  " + name + "  \n");
  EXPECT_EQ(c.status, 0) << c.err;
  // An empty line and a line of blanks are both refused, so the prompt appears three times before
  // the name is accepted. Each prompt leaves its line open, which is why the "0" record after the
  // last one sends two line ends.
  const std::string prompt = "File name missing or blank - please enter file name\r\nUNIT 7? ";
  EXPECT_EQ(c.out, std::string(26, ' ') + "WIND SPEED (METERS/SECOND)" + "\r\n" + prompt + "\r\n" +
                       prompt + "\r\n" + prompt + "\r\n\r\nAFTER A GAP\r\n");
}

TEST(Binding, InputAtItsEndWhileANameIsAsked) {
  Captured c = runCaptured([](Runtime& rt) {
    std::int32_t v = 0;
    rt.formattedRead(7, kI5, false, v);
  });
  EXPECT_EQ(c.status, 1);
  // The output stops right after the question: no line end is added here. The error names
  // READ(CON, although the program was reading unit 7, because it was the reply that could not be
  // read.
  EXPECT_EQ(c.out, "File name missing or blank - please enter file name\r\nUNIT 7? ");
  EXPECT_EQ(c.err, report("F6501", "READ(CON", "end of file encountered"));
}

TEST(Binding, EndFillersOfRedirectedInputAreNoPartOfTheReply) {
  // The run works in a folder of its own, so a wrong name stays in it.
  ScratchDir dir;
  const auto before = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back at the end of the test for
  // those that run after it.
  std::filesystem::current_path(dir.path());
  struct Case {
    std::string reply;
    const char* bound;  // the file written, or null for F6501 at the reply
  } cases[] = {
      {"\x1a", nullptr},
      {std::string("\0", 1), nullptr},
      {std::string("\0\x1a\0", 3), nullptr},
      {" out.dat \x1a", "out.dat"},
      {std::string("out2.dat\0\0", 10), "out2.dat"},
  };
  for (const Case& k : cases) {
    Captured c = runCaptured(copyNumberToUnit8(5), "1\n" + k.reply);
    if (k.bound) {
      EXPECT_EQ(c.status, 0) << c.err;
      EXPECT_EQ(readFile(k.bound), "    1\r\n");
    } else {
      EXPECT_EQ(c.status, 1);
      EXPECT_EQ(c.err, report("F6501", "READ(CON", "end of file encountered"));
    }
  }
  // The folder must hold just the two named files. A filler taken as a name, or left attached to
  // one, would have created another.
  std::vector<std::string> made;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    made.push_back(e.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"out.dat", "out2.dat"}));
  std::filesystem::current_path(before);
}

// Unit 7 opens the first argument for reading and unit 8 the second for writing. IN.DAT and
// /./in.dat both count as the file already open on unit 7. A missing folder on the way to an
// output gives the same error as a missing input file.
TEST(Binding, OpenErrors) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  writeFile(dir / "in.dat", "1\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* code;
    std::string name;
    const char* message;
  } cases[] = {
      {{dir / "CARDS.DAT"}, "F6416", dir / "CARDS.DAT", "file not found"},
      {{dir / "folder"}, "F6414", dir / "folder", "access not allowed"},
      {{dir / "in.dat", dir / "IN.DAT"},
       "F6413",
       dir / "IN.DAT",
       "file already connected to a different unit"},
      {{dir / "in.dat", dir.path().string() + "/./in.dat"},
       "F6413",
       dir.path().string() + "/./in.dat",
       "file already connected to a different unit"},
      {{dir / "in.dat", dir / "none/out.dat"}, "F6416", dir / "none/out.dat", "file not found"},
      {{dir / "in.dat", dir / "folder"}, "F6414", dir / "folder", "access not allowed"},
  };
  for (const Case& k : cases) {
    Captured c = runCaptured(copyNumberToUnit8(7), "", k.args);
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_EQ(c.err, report(k.code, "OPEN(" + k.name, k.message)) << k.name;
  }
}

// The file allows no writing, so a unit first used by a read has to be opened without asking for
// write access.
TEST(Binding, ReadOnlyDataFileCanBeRead) {
  ScratchDir dir;
  writeFile(dir / "ro.dat", "7\r\n");
  ::chmod((dir / "ro.dat").c_str(), 0444);
  Captured c = runCaptured(
      [](Runtime& rt) {
        std::int32_t v = 0;
        rt.formattedRead(7, kI5, false, v);
        EXPECT_EQ(v, 7);
      },
      "", {dir / "ro.dat"});
  EXPECT_EQ(c.status, 0) << c.err;
}

// The names are accepted in either case, and "nul.dat" counts as NUL despite its extension. The
// four units take the four arguments in order of first use. The output on "err" also gets its
// closing CR LF when the run ends.
TEST(Binding, DeviceNamesBindToDevicesWithCarriageControl) {
  ScratchDir dir;
  Captured c = runCaptured(
      [](Runtime& rt) {
        std::int32_t v = 0;
        rt.formattedRead(7, kI5, false, v);  // "con": the console's own input
        EXPECT_EQ(v, 31);
        rt.formattedWrite(8, kZero);   // "nul.dat": discarded
        rt.formattedWrite(9, kZero);   // "NUL" again: exempt from the name check
        rt.formattedWrite(10, kZero);  // "err": standard error, with carriage control
      },
      "31\n", {"con", "nul.dat", "NUL", "err"});
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.err, "\r\nAFTER A GAP\r\n");
}

TEST(Binding, UnitsTakeTheArgumentsInTheOrderOfFirstUse) {
  ScratchDir dir;
  writeFile(dir / "a", "1\n");
  // Unit 7 is used first and takes "a", unit 8 takes "b". The third argument is claimed by no
  // unit, and its file is not created.
  Captured c = runCaptured(copyNumberToUnit8(7), "", {dir / "a", dir / "b", dir / "ignored"});
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(readFile(dir / "b"), "    1\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "ignored"));
}

TEST(WriteErrors, AFileFailureIsNamedByTheBlockOfItsFirstFailedByte) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
  // Records of 7 bytes: 146 of them leave the first 1024-byte block partial,
  // 147 fill it, so the write that filled it fails.
  const struct {
    int records;
    const char* statement;
  } cases[] = {{1, "CLOSE("}, {146, "CLOSE("}, {147, "WRITE("}, {2000, "WRITE("}};
  // 146 records make 1022 bytes, which stay in the buffer until the run closes the file, so the
  // error names CLOSE. 147 make 1029 bytes, so a full block goes out during a write and the error
  // names WRITE.
  for (const auto& k : cases) {
    Captured c = runCaptured(
        [&](Runtime& rt) {
          for (int i = 0; i < k.records; ++i) rt.formattedWrite(8, kI5, std::int32_t{1});
        },
        "", {"/dev/full"});
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.err,
              report("F6422", std::string(k.statement) + "/dev/full", "no space left on device"))
        << k.records << " records";
  }
}

// --- console delivery -------------------------------------------------------

class Pipe {
 public:
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read_ = fds[0];
    write_ = fds[1];
  }
  ~Pipe() {
    closeReader();
    ::close(write_);
  }
  int reader() const { return read_; }
  int writer() const { return write_; }
  // Setting the descriptor to -1 lets this be called again: the destructor calls it too, and must
  // not close a number that may since have been given to another file.
  void closeReader() {
    if (read_ >= 0) ::close(read_);
    read_ = -1;
  }
  // What has arrived so far, without waiting.
  std::string arrived() {
    ::fcntl(read_, F_SETFL, O_NONBLOCK);
    // One read has to hold everything a test sends. The largest case is five records of 80
    // columns, each with 79 columns of text and at most 6 bytes of page start, plus the closing CR
    // LF: 5 * 85 + 2 = 427 bytes.
    char buf[512];
    const ssize_t n = ::read(read_, buf, sizeof buf);
    // An empty pipe makes the read fail and a closed one makes it return 0. Both give an empty
    // string.
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

// Runs the body with its console output and standard error on the given descriptors and returns
// the exit status. The callers go on owning the descriptors and close them afterwards.
int runOn(int output, int error, const std::function<void(Runtime&)>& body,
          std::vector<std::string> arguments = {}) {
  testing_support::RunSetup setup;
  setup.output = output;
  setup.error = error;
  setup.arguments = std::move(arguments);
  return runCaptured(body, setup).status;
}

const std::string kWindSpeedText = std::string(26, ' ') + "WIND SPEED (METERS/SECOND)";

TEST(ConsoleDelivery, APipeGetsEachRecordAsItEnds) {
  Pipe out;
  std::string seen;
  const int status = runOn(out.writer(), 2, [&](Runtime& rt) {
    rt.formattedWrite(6, kWindSpeedLine);
    // Looking at the pipe from inside the body shows what has been delivered at that moment. The
    // text is there, but its line end is not: that arrives with the next record or at the end of
    // the run.
    seen = out.arrived();
    rt.formattedWrite(6, kZero);
    seen += "|" + out.arrived();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, kWindSpeedText + "|\r\n\r\nAFTER A GAP");
  EXPECT_EQ(out.arrived(), "\r\n");
}

TEST(ConsoleDelivery, CollectedRecordsGoOutBeforeStandardErrorSharingTheirFile) {
  ScratchDir dir;
  // Both streams use one descriptor and so one file position. The bytes stand in the file in the
  // order in which they were sent, which is what the test compares.
  const int both = ::open((dir / "both").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int status = runOn(both, both,
                           [](Runtime& rt) {
                             rt.formattedWrite(6, kWindSpeedLine);
                             rt.formattedWrite(8, kPage, std::int32_t{93721});  // the ERR device
                             rt.formattedWrite(6, kOver);
                             std::int32_t n = 0;
                             rt.formattedRead(5, kI5, false, n);  // standard input is empty
                           },
                           {"ERR"});
  ::close(both);
  EXPECT_EQ(status, 1);
  // The report comes before the closing line ends. There are two of these, as both the console and
  // the ERR device still have a line open.
  EXPECT_EQ(readFile(dir / "both"),
            kWindSpeedText + "\r\n\f\b \rSTATION NUMBER:  93721" + "\rOVER" +
                report("F6501", "READ(CON", "end of file encountered") + "\r\n\r\n");
}

TEST(ConsoleDelivery, AFailedConsoleWriteIsTheWriteUnlessOnlyTheClosingLineEndFailed) {
  // A reader that has gone: the write fails with EPIPE instead of the signal.
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &saved);
  const auto refused = [](const char* statement) {
    return report("F6421", std::string(statement) + "CON",
                  "file read-only or locked against writing");
  };
  // With the reader gone before the record, the record itself cannot be sent and the error names
  // WRITE. With the reader gone after it, only the closing CR LF is left to fail, and the error
  // names CLOSE.
  for (const bool goneBeforeTheRecord : {true, false}) {
    Pipe out, err;
    const int status = runOn(out.writer(), err.writer(), [&](Runtime& rt) {
      if (goneBeforeTheRecord) out.closeReader();
      rt.formattedWrite(6, kWindSpeedLine);
      out.closeReader();
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.arrived(), refused(goneBeforeTheRecord ? "WRITE(" : "CLOSE("));
  }
  ::sigaction(SIGPIPE, &saved, nullptr);
  if (!std::filesystem::exists("/dev/full")) return;
  Pipe err;
  const int full = ::open("/dev/full", O_WRONLY);
  const int status =
      runOn(full, err.writer(), [](Runtime& rt) { rt.formattedWrite(6, kWindSpeedLine); });
  ::close(full);
  EXPECT_EQ(status, 1);
  // A single console record already fails as a WRITE here, whereas a single record on a file unit
  // bound to the same device fails only at its CLOSE.
  EXPECT_EQ(err.arrived(), report("F6422", "WRITE(CON", "no space left on device"));
}

// Two outputs the same, else where they part (a diff of outputs this long
// would take the test far too long).
testing::AssertionResult sameBytes(const std::string& a, const std::string& b) {
  if (a == b) return testing::AssertionSuccess();
  // The search is limited to the shorter length because this form of mismatch takes the second
  // range to be at least as long as the first. If one text is the start of the other, the position
  // is the end of the shorter one, and substr gives an empty string there.
  const std::size_t at = std::size_t(
      std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(std::min(a.size(), b.size())), b.begin())
          .first -
      a.begin());
  return testing::AssertionFailure()
         << "sizes " << a.size() << " and " << b.size() << ", apart from byte " << at << ": \""
         << a.substr(at, 40) << "\" and \"" << b.substr(at, 40) << '"';
}

TEST(ConsoleDelivery, ARunOfRecordsIsItsRecordsWrittenOneByOne) {
  // writeRecordRun against writeRecord on the same records: the same bytes
  // and the same end of the run, on the collected console (runs that cross
  // its buffer's end included), a pipe, a device, a file and a failing
  // output, under every carriage control and record length.
  std::mt19937 rng(3112);
  // Joins count records of equal length into one string without separators. The first character of
  // each is a control: a blank or an "x" when plain, otherwise also "0", "1" or "+". The rest are
  // random capital letters.
  const auto runOf = [&](std::size_t length, std::size_t count, bool plainControls) {
    std::string records;
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t c = 0; c < length; ++c)
        records += c == 0 ? (plainControls ? " x"[rng() % 2] : " 01+x"[rng() % 5])
                          : char('A' + rng() % 26);
    return records;
  };
  // Sends the same string either as one run or cut into pieces of the given length. An empty
  // string must send nothing in either way.
  const auto deliver = [](Runtime& rt, int unit, const std::string& records, std::size_t length,
                          bool asRun) {
    if (asRun) {
      rt.writeRecordRun(unit, records, length);
      return;
    }
    for (std::size_t at = 0; at < records.size(); at += length)
      rt.writeRecord(unit, std::string_view(records).substr(at, length));
  };
  // A length of 1 gives records that are a control character and no text.
  for (const std::size_t length : {1, 2, 17, 33, 49, 65, 80}) {
    for (const bool plainControls : {true, false}) {
      SCOPED_TRACE(testing::Message() << length << " columns, plain " << plainControls);
      // The console collected in a regular file, a device and a file unit,
      // between records written one by one.
      const std::string big = runOf(length, 600000 / length, plainControls);
      // Five records are few enough for a pipe that nobody reads until the run is over. The 600000
      // bytes of the big run are for the collected console only.
      const std::string small = runOf(length, 5, plainControls);
      std::array<Captured, 2> collected;
      for (const bool asRun : {false, true}) {
        ScratchDir dir;
        collected[asRun] = runCaptured(
            [&](Runtime& rt) {
              // Single records stand before and after the runs, so a run must find the open line
              // left by the record before it and leave the right state for the next. Unit 10 is
              // used before unit 8 and so takes "err", while unit 8 takes the file.
              rt.formattedWrite(6, kWindSpeedLine);
              deliver(rt, 6, big, length, asRun);
              rt.formattedWrite(6, kOver);
              deliver(rt, 6, small, length, asRun);
              deliver(rt, 6, "", length, asRun);
              deliver(rt, 10, small, length, asRun);
              deliver(rt, 8, small, length, asRun);
            },
            "", {"err", dir / "f.dat"});
        // The file is read here because its folder object ends with this pass of the loop.
        collected[asRun].files["f.dat"] = readFile(dir / "f.dat");
      }
      EXPECT_EQ(collected[1].status, 0);
      EXPECT_TRUE(sameBytes(collected[1].out, collected[0].out));
      EXPECT_TRUE(sameBytes(collected[1].err, collected[0].err));
      EXPECT_TRUE(sameBytes(collected[1].files["f.dat"], collected[0].files["f.dat"]));
      // A pipe, which gets each record as it ends, and an output that fails.
      std::array<std::string, 2> piped, failed;
      for (const bool asRun : {false, true}) {
        Pipe out;
        EXPECT_EQ(
            runOn(out.writer(), 2, [&](Runtime& rt) { deliver(rt, 6, small, length, asRun); }), 0);
        piped[asRun] = out.arrived();
        // Without this device both error texts stay empty, and the comparison below holds for
        // them.
        if (!std::filesystem::exists("/dev/full")) continue;
        Pipe err;
        const int full = ::open("/dev/full", O_WRONLY);
        EXPECT_EQ(
            runOn(full, err.writer(), [&](Runtime& rt) { deliver(rt, 6, small, length, asRun); }),
            1);
        ::close(full);
        failed[asRun] = err.arrived();
      }
      EXPECT_TRUE(sameBytes(piped[1], piped[0]));
      EXPECT_TRUE(sameBytes(failed[1], failed[0]));
    }
  }
}

}  // namespace
