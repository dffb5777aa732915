// The fast count of plain cards in bulk: a run of whole cards of 79
// columns and CR LF, read in place from the line reader's buffer, each
// counted through the cell of its direction and speed digits
// (RecordBatch). It takes a card only when PlainRecordReader would take
// it, and stops at the first card it does not take, which the line reader
// then gives to the read of one line: so the counts, the line numbers and
// the errors are those of the general read.
#pragma once

#include <cstddef>
#include <string_view>

#include "windclim/inputs/plain_record_hour.h"
#include "windclim/tally/tally.h"

namespace windclim {

// A card's columns and its line end.
inline constexpr std::size_t kPlainCardColumns = 79;
inline constexpr std::size_t kPlainCardBytes = kPlainCardColumns + 2;

struct CardsTaken {
  std::size_t bytes = 0;
  long cards = 0;
};

// Counts the cards at the start of `lines` while each is plain: 79 columns
// without LF and then CR LF, and a record PlainRecordReader takes (the
// reader's day is that of the last card taken).
CardsTaken countPlainCards(std::string_view lines, PlainRecordReader& reader, Tally& tally);

}  // namespace windclim
