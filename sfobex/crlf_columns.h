// The columns of a record of a file written with CR LF, each as the range of
// bytes it may hold: the record's columns, then the line end. A digit in an
// integer column; in a text column no control character (so no CR or LF)
// and no byte from 0x80 up, which only sends its record to the general
// test; then CR and LF. A complete record has moreover no blank in the last
// column of a reported field, so none of them is missing. The two columns
// after the line end may hold anything: the widest test reads 32 columns a
// record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "sfobex/card_rules.h"
#include "sfobex/plain_record.h"

namespace sfobex {

inline constexpr std::size_t kCrLfRecordBytes = kRecordPlan.prefix + 2;
inline constexpr std::size_t kCrLfSpan = 32;
static_assert(kCrLfRecordBytes <= kCrLfSpan && kCrLfRecordBytes > 16);

// Column c may hold the bytes from[c] to from[c] + span[c].
struct CrLfColumns {
  std::array<std::uint8_t, kCrLfSpan> from{}, span{};
};

constexpr CrLfColumns crLfColumnsOf(bool complete) {
  CrLfColumns r;
  const auto only = [&r](std::size_t c, std::uint8_t from, std::uint8_t to) {
    r.from[c] = from;
    r.span[c] = std::uint8_t(to - from);
  };
  for (std::size_t c = 0; c < kCrLfSpan; ++c) only(c, 0x00, 0xFF);
  for (std::size_t c = 0; c < kRecordPlan.prefix; ++c)
    if (kRecordPlan.digitColumn[c])
      only(c, '0', '9');
    else
      only(c, 0x20, 0x7F);
  if (complete)
    for (const recio::CompressedField field : kReportedFields) {
      const auto f = recio::compressedColumn(field);
      const std::size_t last = std::size_t(f.offset) + f.width - 1;
      if (kRecordPlan.digitColumn[last]) throw std::logic_error("a reported field of digits");
      only(last, 0x21, 0x7F);
    }
  only(kRecordPlan.prefix, '\r', '\r');
  only(kRecordPlan.prefix + 1, '\n', '\n');
  return r;
}

// Whether byte x may stand in column c.
constexpr bool inColumnRange(const CrLfColumns& ranges, std::size_t c, std::uint8_t x) {
  return std::uint8_t(x - ranges.from[c]) <= ranges.span[c];
}

// A plain record, and one with none of the reported fields missing.
inline constexpr CrLfColumns kPlainCrLf = crLfColumnsOf(false);
inline constexpr CrLfColumns kCompleteCrLf = crLfColumnsOf(true);

}  // namespace sfobex
