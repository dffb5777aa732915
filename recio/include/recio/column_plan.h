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
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "recio/bytes.h"
#include "recio/format.h"
#include "recio/simd.h"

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

  // The same test eight columns at a time: words at these offsets (the last
  // one ends at the end of the prefix), with a byte 0xFF in `digitWord`
  // where a digit must stand and in `lineEndWord` where no CR or LF may.
  static constexpr std::size_t kMaxWords = kMaxPrefix / 8;
  std::size_t wordCount = 0;
  std::array<std::size_t, kMaxWords> wordOffset{};
  std::array<std::uint64_t, kMaxWords> digitWord{};
  std::array<std::uint64_t, kMaxWords> lineEndWord{};

  // And sixteen at a time, the same way, with byte masks.
  static constexpr std::size_t kMaxVectors = kMaxPrefix / 16;
  std::size_t vectorCount = 0;
  std::array<std::size_t, kMaxVectors> vectorOffset{};
  std::array<std::array<std::uint8_t, 16>, kMaxVectors> digitVector{};
  std::array<std::array<std::uint8_t, 16>, kMaxVectors> lineEndVector{};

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
  if (plan.prefix < 16) throw std::invalid_argument("record prefix too short for a fast plan");
  for (std::size_t at = 0;; at += 16) {
    const std::size_t offset = at + 16 <= plan.prefix ? at : plan.prefix - 16;
    for (std::size_t b = 0; b < 16; ++b) {
      const bool digit = plan.digitColumn[offset + b] != 0;
      plan.digitVector[plan.vectorCount][b] = digit ? 0xFF : 0;
      plan.lineEndVector[plan.vectorCount][b] = digit ? 0 : 0xFF;
    }
    plan.vectorOffset[plan.vectorCount++] = offset;
    if (offset + 16 >= plan.prefix) break;
  }
  for (std::size_t at = 0;; at += 8) {
    const std::size_t offset = at + 8 <= plan.prefix ? at : plan.prefix - 8;
    std::uint64_t digit = 0, lineEnd = 0;
    for (std::size_t b = 0; b < 8; ++b) {
      // Byte b of a word loaded from memory, in the host's byte order.
      const unsigned shift = std::endian::native == std::endian::little ? 8 * b : 8 * (7 - b);
      if (plan.digitColumn[offset + b])
        digit |= std::uint64_t{0xFF} << shift;
      else
        lineEnd |= std::uint64_t{0xFF} << shift;
    }
    plan.wordOffset[plan.wordCount] = offset;
    plan.digitWord[plan.wordCount] = digit;
    plan.lineEndWord[plan.wordCount] = lineEnd;
    ++plan.wordCount;
    if (offset + 8 >= plan.prefix) break;
  }
  return plan;
}

// The value of `width` digits at `p`, as an integer field of them reads.
using bytes::digitsValue;

// The accept test column by column: the record (from its first column, at
// least `plan.prefix` characters available) has a digit in every integer
// column and no CR or LF up to the end of its last field.
constexpr bool plainRecordByColumns(const ColumnPlan& plan, const char* p) {
  for (std::size_t i = 0; i < plan.prefix; ++i) {
    const char c = p[i];
    if (plan.digitColumn[i] ? !bytes::isDigit(c) : bytes::isLineEnd(c)) return false;
  }
  return true;
}

// The same test eight columns at a time, unrolled for the plan of a format
// known at compile time; it reads the prefix alone.
//
//   recio::plainRecord<kPlan>(p)
namespace column_words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHigh = 0x8080808080808080u;

// Nonzero when a digit column of the word holds no digit or another
// column holds a CR or LF.
template <std::uint64_t DigitMask, std::uint64_t LineEndMask>
inline std::uint64_t badBytes(std::uint64_t x) {
  std::uint64_t bad = 0;
  if constexpr (DigitMask != 0) {
    // Digits: high nibble 3, and adding 6 leaves it 3. Other columns read
    // as "0"; a carry out of a byte only follows a byte that fails already.
    const std::uint64_t d = (x & DigitMask) | (~DigitMask & (kOnes * '0'));
    bad |= ((d & (kOnes * 0xF0)) ^ (kOnes * 0x30)) |
           (((d + kOnes * 6) & (kOnes * 0xF0)) ^ (kOnes * 0x30));
  }
  if constexpr (LineEndMask != 0) {
    // Line ends: a zero byte after the exclusive or, other columns blank.
    const std::uint64_t t = (x & LineEndMask) | (~LineEndMask & (kOnes * ' '));
    const std::uint64_t cr = t ^ (kOnes * '\r'), lf = t ^ (kOnes * '\n');
    bad |= ((cr - kOnes) & ~cr & kHigh) | ((lf - kOnes) & ~lf & kHigh);
  }
  return bad;
}

template <const ColumnPlan& Plan, std::size_t... W>
inline bool plainWords(const char* p, std::index_sequence<W...>) {
  auto word = [p](std::size_t offset) {
    std::uint64_t x;
    std::memcpy(&x, p + offset, 8);
    return x;
  };
  return ((badBytes<Plan.digitWord[W], Plan.lineEndWord[W]>(word(Plan.wordOffset[W]))) | ...) == 0;
}

}  // namespace column_words

#if WEATHEROBS_SSE2
namespace column_vectors {

template <const ColumnPlan& Plan, std::size_t... V>
inline bool plainVectors(const char* p, std::index_sequence<V...>) {
  auto bad = [p](std::size_t offset, const std::uint8_t* digitMask,
                 const std::uint8_t* lineEndMask) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
    const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
    const __m128i lineEnd = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r')),
                                         _mm_cmpeq_epi8(x, _mm_set1_epi8('\n')));
    const __m128i dm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digitMask));
    const __m128i lm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lineEndMask));
    return _mm_or_si128(_mm_andnot_si128(digit, dm), _mm_and_si128(lineEnd, lm));
  };
  const __m128i all =
      (bad(Plan.vectorOffset[V], Plan.digitVector[V].data(), Plan.lineEndVector[V].data()) | ...);
  return _mm_movemask_epi8(all) == 0;
}

}  // namespace column_vectors
#endif

template <const ColumnPlan& Plan>
inline bool plainRecordByWords(const char* p) {
  return column_words::plainWords<Plan>(p, std::make_index_sequence<Plan.wordCount>());
}

#if WEATHEROBS_SSE2
template <const ColumnPlan& Plan>
inline bool plainRecordByVectors(const char* p) {
  return column_vectors::plainVectors<Plan>(p, std::make_index_sequence<Plan.vectorCount>());
}
#endif

template <const ColumnPlan& Plan>
inline bool plainRecord(const char* p) {
#if WEATHEROBS_SSE2
  return plainRecordByVectors<Plan>(p);
#else
  return plainRecordByWords<Plan>(p);
#endif
}

}  // namespace recio
