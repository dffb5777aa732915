// The format notation and the walk of its items, apart from field editing:
// a recording sink shows what the cursor carries out for a number of values.
#include "recio/format.h"

#include <gtest/gtest.h>

#include <string>

#include "recio/card.h"
#include "walk.h"

namespace {

using recio::Format;
using recio::ItemKind;

// Formats are parsed where they are declared, at compile time.
constexpr Format kCountRow{"(8X,I2,17X,2(I5,10X),2X,I5)"};
static_assert(kCountRow.size() == 9);
static_assert(kCountRow.reversionPoint() == 3);
static_assert(kCountRow[3].kind == ItemKind::GroupStart && kCountRow[3].repeat == 2);
static_assert(kCountRow[3].link == 6 && kCountRow[6].link == 3);
static_assert(recio::kCardWriteFormat[1].repeat == 4 && recio::kCardWriteFormat[1].digits == 2);
constexpr Format kReal{"(5F5.0)"};
static_assert(kReal[0].kind == ItemKind::Real && kReal[0].repeat == 5 && kReal[0].digits == 0);
static_assert(Format{"(I5)"}[0].digits == 1);  // Iw is Iw.1
static_assert(Format{"(/,/,1X,'TOTAL')"}.size() == 4);
static_assert(Format{"('1','STATION NUMBER: ',1X,I5)"}[1].text == "STATION NUMBER: ");

struct Recorder {
  std::string trace;
  void literal(std::string_view t) {
    trace += '\'';
    trace += t;
    trace += "' ";
  }
  void skip(int n) {
    trace += std::to_string(n);
    trace += "X ";
  }
  void recordEnd() { trace += "/ "; }
};

std::string fieldName(const recio::Item& f) {
  const char k = f.kind == ItemKind::Integer ? 'I' : f.kind == ItemKind::Real ? 'F' : 'A';
  std::string s(1, k);
  s += std::to_string(f.width);
  if (f.kind == ItemKind::Real || (f.kind == ItemKind::Integer && f.digits != 1)) {
    s += '.';
    s += std::to_string(f.digits);
  }
  return s;
}

std::string walk(const Format& f, int values) {
  recio::detail::FormatCursor cursor(f);
  Recorder r;
  for (int i = 0; i < values; ++i) {
    r.trace += fieldName(cursor.nextField(r));
    r.trace += ' ';
  }
  cursor.finish(r);
  r.trace += "end";
  return r.trace;
}

struct WalkCase {
  const char* format;
  int values;
  const char* trace;
};

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, CarriesOutTheItemsInOrder) {
  const WalkCase& c = GetParam();
  EXPECT_EQ(walk(Format{c.format}, c.values), c.trace) << c.format;
}

INSTANTIATE_TEST_SUITE_P(Formats, WalkTest,
                         ::testing::Values(
                             // Literals and / after the last field are still carried out.
                             WalkCase{"(1X,'YEAR  19',I2,/,/)", 1, "1X 'YEAR  19' I2 / / end"},
                             WalkCase{"(11X,'TOTAL',20X,I5,/)", 1, "11X 'TOTAL' 20X I5 / end"},
                             // The walk stops at the next data field: the final / is never reached.
                             WalkCase{"(/,/,1X,'TOTAL',22X,2(I5,10X),2X,I5,/)", 2,
                                      "/ / 1X 'TOTAL' 22X I5 10X I5 10X 2X end"},
                             WalkCase{"(8X,I2,17X,2(I5,10X),2X,I5)", 4,
                                      "8X I2 17X I5 10X I5 10X 2X I5 end"},
                             // A repeated field serves the next values; the rest is not used.
                             WalkCase{"(20A4)", 7, "A4 A4 A4 A4 A4 A4 A4 end"},
                             // Reversion to the start of a format without groups ends a record.
                             WalkCase{"(I5)", 3, "I5 / I5 / I5 end"},
                             // Reversion to the last top-level group, its repeat count included.
                             WalkCase{"(I2,2(I3,1X))", 5, "I2 I3 1X I3 1X / I3 1X I3 1X end"},
                             WalkCase{"(I1,(I2),I3)", 4, "I1 I2 I3 / I2 end"},
                             WalkCase{"(1X,2(I1,2(I2,1X)))", 4, "1X I1 I2 1X I2 1X I1 end"},
                             WalkCase{"(10X,/,' * OPAQUE')", 0, "10X / ' * OPAQUE' end"},
                             WalkCase{"(3X,' STN')", 0, "3X ' STN' end"},
                             WalkCase{"(I5.5,4I2.2,A3)", 6, "I5.5 I2.2 I2.2 I2.2 I2.2 A3 end"},
                             WalkCase{"(5F5.0)", 5, "F5.0 F5.0 F5.0 F5.0 F5.0 end"}));

TEST(FormatTest, MalformedNotationIsRejected) {
  for (const char* bad : {"I5", "(I5", "(I5,)", "(,I5)", "(I)", "(F5)", "(A3.1)", "(X)", "(0I5)",
                          "('open)", "(I5 I5)", "(Q5)", "(2(I5)"}) {
    EXPECT_THROW(Format{bad}, std::invalid_argument) << bad;
  }
}

TEST(FormatTest, FormatWithoutFieldsCannotTakeValues) {
  static constexpr Format kNoField{"(3X,'A')"};
  recio::detail::FormatCursor cursor(kNoField);
  Recorder r;
  EXPECT_THROW(cursor.nextField(r), std::logic_error);
}

}  // namespace
