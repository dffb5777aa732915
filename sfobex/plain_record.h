// Plain compressed records: the ones whose card and completeness report are
// known without the record layer's walks. Columns 1-13 all digits means the
// five integers read as those digits and are written back, zero-padded to
// the same widths, as the same characters; no CR or LF in columns 1-28
// means every text field is read as it stands. A wind speed of three blanks
// or three digits and a temperature of digits, blanks and a leading sign
// read as integers without fail, and their working-text copies change
// nothing. Such a record is encoded by table lookups; any other record is
// for the general path, which reports its error where it arises.
#pragma once

#include <array>
#include <cstddef>

#include "recio/card.h"
#include "recio/column_plan.h"
#include "sfobex/completeness_edit.h"
#include "sfobex/compressed_record.h"

namespace sfobex {

inline constexpr recio::ColumnPlan kRecordPlan = recio::planOf(kCompressedRecordFormat);
inline constexpr recio::ColumnPlan kCardPlan = recio::planOf(recio::kCardWriteFormat);

// Bytes of one card as the card file holds it: 79 columns and CR LF.
inline constexpr std::size_t kCardBytes = kCardPlan.prefix + 2;
static_assert(kCardPlan.prefix == 79);

// The card's integer columns are the record's, each zero-padded to its full
// width: a record of digits there is copied.
constexpr bool sameIntegerColumns() {
  if (kRecordPlan.integerCount != kCardPlan.integerCount) return false;
  for (std::size_t i = 0; i < kRecordPlan.integerCount; ++i) {
    const auto& r = kRecordPlan.integer(i);
    const auto& c = kCardPlan.integer(i);
    if (r.offset != c.offset || r.width != c.width || c.digits != c.width) return false;
  }
  return true;
}
static_assert(sameIntegerColumns());
inline constexpr std::size_t kIntegerColumns =
    kRecordPlan.integer(kRecordPlan.integerCount - 1).offset +
    kRecordPlan.integer(kRecordPlan.integerCount - 1).width;
static_assert(kIntegerColumns == kRecordPlan.text(0).offset, "integers first, then texts");

// `record` starts a line that ends with LF at or before `end`.

// Encodes a plain record as the card's bytes, CR LF included, into `card`,
// and returns the start of the next line; null, with `card` in any state,
// when the record is not plain.
const char* encodePlainCard(const char* record, const char* end, char* card);

// The fields the completeness edit reports for a plain record, as
// missingFieldsOf gives them for the record as read: their count in `n` and
// the start of the next line. Null, with `entries` and `n` in any state,
// for any other record.
const char* missingPlainFields(const char* record, const char* end,
                               std::array<MissingField, 5>& entries, std::size_t& n);

// The report of a plain record whose columns hold blanks where `blank` has
// its bits (bit c for column c): the entries missingPlainFields gives it.
struct PlainReport {
  std::array<MissingField, 5> entries{};
  std::size_t n = 0;
};
const PlainReport& reportOfBlanks(unsigned blank);

// A plain record with none of the reported fields missing, for which the
// completeness edit writes nothing: the start of the next line. Null for
// any other record.
const char* passCompleteRecord(const char* record, const char* end);

}  // namespace sfobex
