// What a record's fast reader may rely on, worked out at compile time from
// the fixed-column plan of a constexpr format, so that the reader and the
// format cannot drift apart.
//
//   constexpr auto kPlan = recio::planOf(kCardReadFormat);
//   static_assert(kPlan.integer(4).offset == 40);
//
// A record whose integer columns all hold digits and whose columns up to the
// end of the last field hold no CR or LF reads, under the general walk, as
// the positional values of those digits: no blank, sign, comma, based number
// or short record can come into it. Anything else is for the general walk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "recio/format.h"

namespace recio {

struct ColumnPlan {
  static constexpr std::size_t kMaxColumns = Format::kMaxColumnFields;
  // The longest prefix a mask below describes.
  static constexpr std::size_t kMaxPrefix = 128;

  std::array<Format::Column, kMaxColumns> integers{};
  std::size_t integerCount = 0;
  std::array<Format::Column, kMaxColumns> texts{};
  std::size_t textCount = 0;
  // Columns from the start of the record to the end of its last field: none
  // of them may be a CR or LF, or the fields after it would read as blanks.
  std::size_t prefix = 0;
  // Per column of the prefix: 1 where an integer field's digit must stand.
  std::array<std::uint8_t, kMaxPrefix> digitColumn{};

  constexpr const Format::Column& integer(std::size_t i) const { return integers[i]; }
  constexpr const Format::Column& text(std::size_t i) const { return texts[i]; }
};

// The plan of a format of fixed columns; a format without one, or with a
// real field, does not compile in a constant expression.
constexpr ColumnPlan planOf(const Format& f) {
  if (f.columnFieldCount() == 0) throw std::invalid_argument("not a format of fixed columns");
  ColumnPlan plan;
  for (std::size_t i = 0; i < f.columnFieldCount(); ++i) {
    const Format::Column& c = f.column(i);
    const std::size_t end = std::size_t(c.offset) + c.width;
    if (end > ColumnPlan::kMaxPrefix) throw std::invalid_argument("record prefix too long");
    if (end > plan.prefix) plan.prefix = end;
    if (c.kind == ItemKind::Integer) {
      // Nine digits at most: their positional value cannot overflow.
      if (c.width > 9) throw std::invalid_argument("integer field too wide for a fast plan");
      plan.integers[plan.integerCount++] = c;
      for (std::size_t k = c.offset; k < end; ++k) plan.digitColumn[k] = 1;
    } else if (c.kind == ItemKind::Text) {
      plan.texts[plan.textCount++] = c;
    } else {
      throw std::invalid_argument("real fields have no fast plan");
    }
  }
  return plan;
}

// The value of `width` digits at `p`, as an integer field of them reads.
constexpr std::int32_t digitsValue(const char* p, std::size_t width) {
  std::int32_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

// The accept test in its plain form: the record (from its first column,
// at least `plan.prefix` characters available) has a digit in every integer
// column and no CR or LF up to the end of its last field.
constexpr bool plainRecord(const ColumnPlan& plan, const char* p) {
  for (std::size_t i = 0; i < plan.prefix; ++i) {
    const char c = p[i];
    if (plan.digitColumn[i] ? (c < '0' || c > '9') : (c == '\r' || c == '\n')) return false;
  }
  return true;
}

}  // namespace recio
