// The read walk's one-pass reading of plain fixed-column records must give
// exactly what the full walk gives, values and errors alike.
#include "walk.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "internal_units.h"
#include "recio/card.h"

namespace {

using recio::ErrorCode;
using recio::Format;
using recio::detail::Failure;

// One record, then the end: the source of an internal read.
using OneRecord = recio::detail::InternalSource;

// Equality is member by member, so two reads agree only when their values, error code and result
// all match. Values stored before a failure count too: both ways of reading must leave the same
// partial results behind.
struct Outcome {
  std::array<std::int32_t, 5> values{};
  ErrorCode error = ErrorCode::None;
  bool ok = false;
  bool operator==(const Outcome&) const = default;
};

Outcome readUnder(const Format& f, std::string_view record) {
  Outcome o;
  OneRecord in(record);
  std::array<recio::Target, 5> targets{recio::Target(o.values[0]), recio::Target(o.values[1]),
                                       recio::Target(o.values[2]), recio::Target(o.values[3]),
                                       recio::Target(o.values[4])};
  // A Failure skips the assignment, so ok stays false and only the error code tells a failed read
  // from one that met the end of input.
  try {
    o.ok = recio::detail::readWalk(f, in, targets);
  } catch (const Failure& e) {
    o.error = e.code;
  }
  return o;
}

// The same columns, with a group that keeps the read on the full walk.
constexpr Format kCardByGroups{"(I5,2I2,29X,2(I2))"};
// These counts keep the comparison meaningful: a format with 0 column fields is kept off the one
// pass. If the grouped format gained a count, both sides would run the same code and agree
// trivially.
static_assert(recio::kCardReadFormat.columnFieldCount() == 5);
static_assert(kCardByGroups.columnFieldCount() == 0);

TEST(ReadWalk, PlainColumnsReadAsTheFullWalkReadsThem) {
  std::mt19937 random(20261223);
  const std::string alphabet = "0123456789          \t,+-.#AJ}";
  // The bounds are inclusive, hence the size less one. The grouped format spans 5 + 4 + 29 + 4 =
  // 42 columns, so lengths of 0 to 50 give records that stop short, fit exactly or run over.
  std::uniform_int_distribution<std::size_t> length(0, 50), pick(0, alphabet.size() - 1),
      plainness(0, 3);
  for (int n = 0; n < 200000; ++n) {
    std::string record(length(random), ' ');
    // Mostly plain records, some with any of the characters that stop the one pass.
    const bool plain = plainness(random) != 0;
    for (char& c : record) {
      c = alphabet[pick(random)];
      // Tabs survive even in the plain records, so they are tried in the company of digits and
      // blanks alone.
      if (plain && (c < '0' || c > '9') && c != '\t') c = ' ';
    }
    const Outcome fast = readUnder(recio::kCardReadFormat, record);
    const Outcome full = readUnder(kCardByGroups, record);
    ASSERT_EQ(fast, full) << "record \"" << record << "\"";
  }
}

TEST(ReadWalk, EndOfInputAndShortRecordsAlike) {
  // An empty record is still one record, so it has to be taken before the source stands at its
  // end.
  OneRecord none("");
  std::string_view taken;
  (void)none.nextRecord(taken);  // already taken: the input is at its end
  // The sevens show whether a read at the end of input stores anything; a zero could not be told
  // from a blank field.
  std::int32_t a = 7, b = 7, c = 7, d = 7, e = 7;
  std::array<recio::Target, 5> targets{recio::Target(a), recio::Target(b), recio::Target(c),
                                       recio::Target(d), recio::Target(e)};
  EXPECT_FALSE(recio::detail::readWalk(recio::kCardReadFormat, none, targets));
  EXPECT_EQ(a, 7);
  // The seven characters fill I5 with 01234 and the first I2 with 88. The three fields beyond the
  // end of the record read as 0, and the read still succeeds.
  EXPECT_EQ(readUnder(recio::kCardReadFormat, "0123488"),
            (Outcome{{1234, 88, 0, 0, 0}, ErrorCode::None, true}));
}

// The text arrays start as NUL characters, so a field never stored differs from one read as
// blanks.
struct CompressedOutcome {
  std::array<std::int32_t, 5> numbers{};
  std::array<char, 3> ceiling{}, speed{}, temperature{};
  std::array<char, 2> direction{}, total{}, opaque{};
  ErrorCode error = ErrorCode::None;
  bool ok = false;
  bool operator==(const CompressedOutcome&) const = default;
};

CompressedOutcome readCompressed(const Format& f, std::string_view record) {
  CompressedOutcome o;
  OneRecord in(record);
  // Targets pair with the format's fields by position, so this order has to follow the edit list,
  // and each array is as wide as its A field.
  std::array<recio::Target, 11> targets{
      recio::Target(o.numbers[0]), recio::Target(o.numbers[1]), recio::Target(o.numbers[2]),
      recio::Target(o.numbers[3]), recio::Target(o.numbers[4]), recio::Target(o.ceiling),
      recio::Target(o.direction),  recio::Target(o.speed),      recio::Target(o.temperature),
      recio::Target(o.total),      recio::Target(o.opaque)};
  try {
    o.ok = recio::detail::readWalk(f, in, targets);
  } catch (const Failure& e) {
    o.error = e.code;
  }
  return o;
}

TEST(ReadWalk, TextAndIntegerColumnsReadAsTheFullWalkReadsThem) {
  constexpr Format kRecord{"(I5,4I2,A3,A2,2A3,2A2)"};
  constexpr Format kRecordByGroups{"(I5,4I2,A3,A2,2(A3),2A2)"};
  static_assert(kRecord.columnFieldCount() == 11 && kRecordByGroups.columnFieldCount() == 0);
  std::mt19937 random(7);
  const std::string alphabet = "0123456789      \t,+-#A";
  // The fields cover 5 + 8 + 3 + 2 + 6 + 4 = 28 columns, so records end inside, at and beyond the
  // last one.
  std::uniform_int_distribution<std::size_t> length(0, 34), pick(0, alphabet.size() - 1);
  for (int n = 0; n < 100000; ++n) {
    std::string record(length(random), ' ');
    for (char& c : record) c = alphabet[pick(random)];
    ASSERT_EQ(readCompressed(kRecord, record), readCompressed(kRecordByGroups, record))
        << "record \"" << record << "\"";
  }
}

// The bar after each record makes the boundaries part of the comparison: the same characters split
// differently into records give different strings.
class Collect final : public recio::detail::RecordSink {
 public:
  std::string records;
  void deliverRecord(std::string_view r) override {
    records += r;
    records += '|';
  }
};

TEST(WriteWalk, FixedColumnsWriteAsTheFullWalkWritesThem) {
  constexpr Format kByGroups{"(I5.5,4(I2.2),A3,22X,A2,2A1,4X,A1,A2,6X,A1,22X,A1)"};
  static_assert(recio::kCardWriteFormat.columnFieldCount() == 13);
  static_assert(kByGroups.columnFieldCount() == 0);
  std::mt19937 random(11);
  // Both ranges go past their columns on purpose: 150000 has six digits for I5.5 and 120 has three
  // for I2.2, so values that do not fit are compared as well.
  std::uniform_int_distribution<std::int32_t> number(-150000, 150000), small(-20, 120);
  // Against text fields one to three wide, these lengths give empty, short, exact and overlong
  // values.
  std::uniform_int_distribution<std::size_t> textLength(0, 4);
  const std::string pool = "AB-7 }";
  std::string texts[8];
  for (int n = 0; n < 50000; ++n) {
    std::vector<recio::Value> values{number(random), small(random), small(random), small(random),
                                     small(random)};
    for (std::string& t : texts) {
      t.assign(textLength(random), ' ');
      // Adding 20 moves the range -20 to 120 up to 0 to 140 before the remainder picks one of the
      // six characters; 120 gives 140 % 6 = 2, the minus sign.
      for (char& c : t) c = pool[std::size_t(small(random) + 20) % pool.size()];
      // The view refers to the string in texts, so each string is filled first and then left alone
      // until both writes are done.
      values.emplace_back(std::string_view(t));
    }
    Collect fast, full;
    std::string record;
    ASSERT_TRUE(recio::detail::writeColumns(recio::kCardWriteFormat, values, fast, record));
    // The refused call must deliver nothing, because the walk below adds to the same sink and a
    // stray record would break the comparison.
    EXPECT_FALSE(recio::detail::writeColumns(kByGroups, values, full, record));
    recio::detail::WriteWalk walk(kByGroups, full, record);
    for (const recio::Value& v : values) walk.put(v);
    walk.finish();
    ASSERT_EQ(fast.records, full.records);
  }
}

// One list has a real for an integer field, the other two values for a single field. The sink must
// still be empty afterwards, which shows that a refusal comes before any record is delivered.
TEST(WriteWalk, ValuesThatDoNotPairPlainlyTakeTheFullWalk) {
  Collect out;
  std::string record;
  const std::vector<recio::Value> realForInteger{1.5f};
  EXPECT_FALSE(recio::detail::writeColumns(Format{"(I5)"}, realForInteger, out, record));
  const std::vector<recio::Value> twoForOne{std::int32_t{1}, std::int32_t{2}};
  EXPECT_FALSE(recio::detail::writeColumns(Format{"(I5)"}, twoForOne, out, record));
  EXPECT_EQ(out.records, "");
}

}  // namespace
