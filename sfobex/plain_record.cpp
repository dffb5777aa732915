#include "sfobex/plain_record.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "recio/bytes.h"
#include "recio/simd.h"
#include "sfobex/card_rules.h"
#include "sfobex/expansion.h"

namespace sfobex {
namespace {

// The text fields of the record and of the card, by their place in the formats.
using recio::CompressedField;
constexpr auto kCeiling = recio::compressedColumn(CompressedField::Ceiling);
constexpr auto kWindDirection = recio::compressedColumn(CompressedField::WindDirection);
constexpr auto kWindSpeed = recio::compressedColumn(CompressedField::WindSpeed);
constexpr auto kTemperature = recio::compressedColumn(CompressedField::Temperature);
constexpr auto kTotalCover = recio::compressedColumn(CompressedField::TotalCover);
constexpr auto kOpaqueCover = recio::compressedColumn(CompressedField::OpaqueCover);

constexpr auto kCardCeiling = kCardPlan.text(0);
constexpr auto kCardWindDirection = kCardPlan.text(1);
constexpr auto kCardSpeedTens = kCardPlan.text(2);
constexpr auto kCardSpeedUnits = kCardPlan.text(3);
constexpr auto kCardTemperatureSign = kCardPlan.text(4);
constexpr auto kCardTemperatureRest = kCardPlan.text(5);
constexpr auto kCardTotalCover = kCardPlan.text(6);
constexpr auto kCardOpaqueCover = kCardPlan.text(7);
static_assert(kRecordPlan.textCount == 6 && kCardPlan.textCount == 8);
static_assert(kCeiling.width == 3 && kCardCeiling.width == 3 && kWindDirection.width == 2 &&
              kCardWindDirection.width == 2 && kWindSpeed.width == 3 && kTemperature.width == 3 &&
              kTotalCover.width == 2 && kOpaqueCover.width == 2);
static_assert(kCardSpeedUnits.offset == kCardSpeedTens.offset + 1 &&
              kCardTemperatureRest.offset == kCardTemperatureSign.offset + 1);

// Every column blank but those the record fills, then the line end.
constexpr std::array<char, kCardBytes> kBlankCard = [] {
  std::array<char, kCardBytes> card{};
  for (char& c : card) c = ' ';
  card[kCardBytes - 2] = '\r';
  card[kCardBytes - 1] = '\n';
  return card;
}();

// Column 41 of a three-digit speed, by its first two digits, from the
// speed rule; column 42 is the third digit.
constexpr std::array<char, 100> kSpeedTens = [] {
  std::array<char, 100> tens{};
  for (int v = 0; v < 100; ++v) {
    const std::array<char, 3> speed{char('0' + v / 10), char('0' + v % 10), '0'};
    tens[std::size_t(v)] = encodeWindSpeed(speed, v * 10)[0];
  }
  return tens;
}();
// The table and the copied digit are the rule for every speed of three
// digits; three blanks leave the card's blanks.
constexpr bool speedTableIsTheRule() {
  for (int v = 0; v < 1000; ++v) {
    const std::array<char, 3> speed{char('0' + v / 100), char('0' + v / 10 % 10),
                                    char('0' + v % 10)};
    if (encodeWindSpeed(speed, v) != std::array<char, 2>{kSpeedTens[std::size_t(v / 10)], speed[2]})
      return false;
  }
  return encodeWindSpeed({' ', ' ', ' '}, 0) == std::array<char, 2>{' ', ' '};
}
static_assert(speedTableIsTheRule());

// What each of the sixteen columns before the end of the prefix holds, one
// bit per column: a digit, a blank, a sign.
constexpr std::size_t kClassesFrom = kRecordPlan.prefix - 16;
static_assert(kCeiling.offset >= kClassesFrom, "the text fields lie in the classified columns");
struct Classes {
  unsigned digit = 0, blank = 0, sign = 0;
};
constexpr unsigned bitsOf(std::size_t offset, std::size_t width) {
  return ((1u << width) - 1) << (offset - kClassesFrom);
}
constexpr unsigned bitsOf(const recio::Format::Column& c) {
  return bitsOf(c.offset, c.width);
}
constexpr bool all(unsigned set, unsigned bits) {
  return (set & bits) == bits;
}

inline Classes classesOf(const char* record) {
  const char* p = record + kClassesFrom;
  Classes k;
#if WEATHEROBS_SSE2
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
  k.digit = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
  k.blank = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(' '))));
  k.sign = unsigned(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('+')), _mm_cmpeq_epi8(x, _mm_set1_epi8('-')))));
#else
  for (unsigned i = 0; i < 16; ++i) {
    k.digit |= unsigned(recio::bytes::isDigit(p[i])) << i;
    k.blank |= unsigned(p[i] == ' ') << i;
    k.sign |= unsigned(recio::bytes::isSign(p[i])) << i;
  }
#endif
  return k;
}

inline std::array<char, 2> pairAt(const char* p) {
  return {p[0], p[1]};
}

// A plain record's line: the start of the next one, else null. The prefix
// holds no line end, so the line feed comes after it, mostly right after
// it or after a CR.
inline const char* plainLine(const char* record, const char* end) {
  const char* after = record + kRecordPlan.prefix;
  if (end - record <= std::ptrdiff_t(kRecordPlan.prefix) ||
      !recio::plainRecord<kRecordPlan>(record))
    return nullptr;
  if (after[0] == '\n') return after + 1;
  if (after[0] == '\r' && after + 1 < end && after[1] == '\n') return after + 2;
  const void* lf = std::memchr(after, '\n', std::size_t(end - after));
  return lf ? static_cast<const char*>(lf) + 1 : nullptr;
}

// The records of a file written with CR LF: the record's columns, then the
// line end. The integer columns are tested in a first block of sixteen
// columns, the text columns in a second that ends with the prefix: no
// control character there (so no CR or LF), and not a blank in the last
// column of a reported field (so none of them is missing). A byte from 0x80
// up fails too, which only sends its record to the general test. The
// second block is the classified columns.
using Block = std::array<std::int8_t, 16>;
struct CrLfMasks {
  Block digit0{};      // -1 where the first block need not hold a digit
  Block threshold1{};  // what each column of the second block must exceed
};
constexpr CrLfMasks kCrLf = [] {
  CrLfMasks m;
  for (std::size_t c = 0; c < 16; ++c) m.digit0[c] = kRecordPlan.digitColumn[c] ? 0 : -1;
  for (std::size_t c = 16; c < kRecordPlan.prefix; ++c)
    if (kRecordPlan.digitColumn[c]) throw std::logic_error("digit columns beyond the first block");
  for (std::size_t c = kClassesFrom; c < kRecordPlan.prefix; ++c)
    m.threshold1[c - kClassesFrom] = 0x1F;
  // A field whose last column is not blank is not missing.
  for (const CompressedField field : kReportedFields) {
    const auto f = recio::compressedColumn(field);
    m.threshold1[std::size_t(f.offset) + f.width - 1 - kClassesFrom] = ' ';
  }
  return m;
}();

#if WEATHEROBS_SSE2
inline __m128i load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
#endif

}  // namespace

const char* passCompleteCrLfRecords(const char* record, const char* end) {
#if WEATHEROBS_SSE2
  static_assert(kRecordPlan.prefix >= 16);
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  const __m128i notDigit0 = load(kCrLf.digit0.data()), threshold1 = load(kCrLf.threshold1.data());
  constexpr std::uint16_t kCrLfBytes = std::endian::native == std::endian::little ? 0x0A0D : 0x0D0A;
  while (end - record >= std::ptrdiff_t(kRecordPlan.prefix + 2)) {
    const __m128i x0 = load(record);
    const __m128i x1 = load(record + kClassesFrom);
    const __m128i d0 = _mm_sub_epi8(x0, zero);
    const __m128i good0 = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(d0, nine), d0), notDigit0);
    const __m128i good1 = _mm_cmpgt_epi8(x1, threshold1);
    std::uint16_t lineEnd;
    std::memcpy(&lineEnd, record + kRecordPlan.prefix, 2);
    if (_mm_movemask_epi8(_mm_and_si128(good0, good1)) != 0xFFFF || lineEnd != kCrLfBytes) break;
    record += kRecordPlan.prefix + 2;
  }
#else
  // The same test a column at a time.
  const auto good = [](const char* p) {
    for (std::size_t c = 0; c < 16; ++c) {
      if (kCrLf.digit0[c] == 0 && !recio::bytes::isDigit(p[c])) return false;
      if (std::int8_t(p[kClassesFrom + c]) <= kCrLf.threshold1[c]) return false;
    }
    return p[kRecordPlan.prefix] == '\r' && p[kRecordPlan.prefix + 1] == '\n';
  };
  while (end - record >= std::ptrdiff_t(kRecordPlan.prefix + 2) && good(record))
    record += kRecordPlan.prefix + 2;
#endif
  return record;
}

const char* encodePlainCard(const char* record, const char* end, char* card) {
  const char* next = plainLine(record, end);
  if (next == nullptr) return nullptr;
  const Classes k = classesOf(record);
  const bool speedDigits = all(k.digit, bitsOf(kWindSpeed));
  if (!speedDigits && !all(k.blank, bitsOf(kWindSpeed))) return nullptr;
  // Digits, blanks and a leading sign: the copy stands, a "-" first included.
  if (!all(k.digit | k.blank | k.sign, bitsOf(kTemperature.offset, 1)) ||
      !all(k.digit | k.blank, bitsOf(kTemperature.offset + 1, 2)))
    return nullptr;
  const char* speed = record + kWindSpeed.offset;
  const char* temperature = record + kTemperature.offset;

  std::memcpy(card, kBlankCard.data(), kCardBytes);
  std::memcpy(card, record, kIntegerColumns);
  std::memcpy(card + kCardCeiling.offset, record + kCeiling.offset, kCeiling.width);
  std::memcpy(card + kCardWindDirection.offset, record + kWindDirection.offset,
              kWindDirection.width);
  if (speedDigits) {
    card[kCardSpeedTens.offset] = kSpeedTens[std::size_t(recio::bytes::digitsValue(speed, 2))];
    card[kCardSpeedUnits.offset] = speed[2];
  }
  std::memcpy(card + kCardTemperatureSign.offset, temperature, kTemperature.width);
  const char* total = record + kTotalCover.offset;
  const char* opaque = record + kOpaqueCover.offset;
  card[kCardTotalCover.offset] = encodeTotalCover(pairAt(total));
  const char* ceiling = record + kCeiling.offset;
  char& opaqueColumn = card[kCardOpaqueCover.offset];
  switch (opaqueSourceOf(all(k.blank, bitsOf(kOpaqueCover)), all(k.blank, bitsOf(kTotalCover)))) {
    case OpaqueSource::OpaqueCover:
      opaqueColumn = encodeCover(pairAt(opaque));
      break;
    case OpaqueSource::TotalCover:
      opaqueColumn = encodeCover(pairAt(total));
      break;
    case OpaqueSource::Ceiling:
      opaqueColumn = opaqueCoverFromCeiling({ceiling[0], ceiling[1], ceiling[2]});
      break;
  }
  return next;
}

const char* missingPlainFields(const char* record, const char* end,
                               std::array<MissingField, 5>& entries, std::size_t& n) {
  const char* next = plainLine(record, end);
  if (next == nullptr) return nullptr;
  // A text field is missing when it is all blanks; the blanks of the text
  // columns are known from one compare.
  const unsigned blank = classesOf(record).blank;
  MissingFields m;
  for (std::size_t i = std::size_t(CompressedField::Ceiling); i < recio::kCompressedFieldCount; ++i)
    m.set(CompressedField(i), all(blank, bitsOf(recio::compressedColumn(CompressedField(i)))));
  n = reportedEntries(m, entries);
  return next;
}

const char* passCompleteRecord(const char* record, const char* end) {
  std::array<MissingField, 5> entries;
  std::size_t n = 0;
  const char* next = missingPlainFields(record, end, entries, n);
  return next != nullptr && n == 0 ? next : nullptr;
}

}  // namespace sfobex
