#include "wfdist/card_scan.h"

#include <cstring>

#include "recio/simd.h"

namespace wfdist {
namespace {

constexpr std::size_t kMonthOffset = kCardPlan.integer(2).offset;
constexpr std::size_t kDirectionOffset = kCardPlan.integer(3).offset;
constexpr std::size_t kSpeedOffset = kCardPlan.integer(4).offset;
constexpr std::size_t kPrefix = kCardPlan.prefix;
// The wide kernels look at the first 80 columns of a card at once: a card
// closer than that to the end of the lines is checked by the scalar test.
constexpr std::size_t kWideSpan = 80;

// The pairs the outcome table stops on, as a table: a lookup costs no
// branch on the card's wind.
constexpr std::array<bool, CardHistogram::size()> kStopPairs = [] {
  std::array<bool, CardHistogram::size()> stops{};
  for (std::int32_t d = 0; d < std::int32_t(CardHistogram::kCodes); ++d) {
    for (std::int32_t s = 0; s < std::int32_t(CardHistogram::kCodes); ++s) {
      stops[CardHistogram::indexOf(d, s)] = isInconsistentWind(d, s);
    }
  }
  return stops;
}();

// Byte masks of the first 48 columns: 0xFF where a digit must stand, and
// where no line end may stand (the prefix outside the digit columns).
struct PrefixMasks {
  alignas(32) std::array<std::uint8_t, 48> digit{};
  alignas(32) std::array<std::uint8_t, 48> noLineEnd{};
};
constexpr PrefixMasks kMasks = [] {
  PrefixMasks m;
  for (std::size_t i = 0; i < kPrefix; ++i) {
    if (kCardPlan.digitColumn[i])
      m.digit[i] = 0xFF;
    else
      m.noLineEnd[i] = 0xFF;
  }
  return m;
}();

inline std::int32_t twoDigits(const char* p) {
  return recio::digitsValue(p, 2);
}

// What the scan does with a card that passed the column test: true when it
// was taken (skipped before the window, or counted), false when the general
// read must have it.
inline bool takeCard(const char* p, const MonthWindow& window, CardHistogram& histogram) {
  const MonthPlace place = window.place[std::size_t(twoDigits(p + kMonthOffset))];
  if (place == MonthPlace::Before) return true;
  if (place == MonthPlace::After) return false;
  const std::size_t index =
      CardHistogram::indexOf(twoDigits(p + kDirectionOffset), twoDigits(p + kSpeedOffset));
  if (kStopPairs[index]) return false;
  histogram.add(index);
  return true;
}

// One card by the plain accept test; `next` is set past its line feed.
inline bool scalarCard(const char* p, const char* end, const char*& next) {
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
  if (lf == nullptr) return false;  // cannot happen: the lines end with LF
  next = lf + 1;
  return std::size_t(lf - p) >= kPrefix && recio::plainRecord<kCardPlan>(p);
}

// The card at `p` by the scalar test; when taken, `p` moves past it.
inline bool takeScalar(const char*& p, const char* end, const MonthWindow& window,
                       CardHistogram& histogram) {
  const char* next = nullptr;
  if (!scalarCard(p, end, next) || !takeCard(p, window, histogram)) return false;
  p = next;
  return true;
}

std::size_t scanScalar(const char* begin, const char* end, const MonthWindow& window,
                       CardHistogram& histogram) {
  const char* p = begin;
  while (p < end && takeScalar(p, end, window, histogram)) {
  }
  return std::size_t(p - begin);
}

#if WEATHEROBS_WIDE_KERNELS

// The first line feed at or after `from` (the columns before it hold none):
// right there for a card of 79 columns and CR LF.
inline const char* lineEnd(const char* from, const char* end) {
  if (from >= end) return nullptr;
  if (*from == '\n') return from;
  return static_cast<const char*>(std::memchr(from, '\n', std::size_t(end - from)));
}

// A card that passed the wide compares, with a bit for each line feed from
// the end of its prefix on; when taken, `p` moves past it.
inline bool takeWide(const char*& p, const char* end, std::uint64_t feedsAfterPrefix,
                     const MonthWindow& window, CardHistogram& histogram) {
  const char* feed = feedsAfterPrefix != 0 ? p + kPrefix + __builtin_ctzll(feedsAfterPrefix)
                                           : lineEnd(p + kWideSpan, end);
  if (feed == nullptr || !takeCard(p, window, histogram)) return false;
  p = feed + 1;
  return true;
}

std::size_t scanSse2(const char* begin, const char* end, const MonthWindow& window,
                     CardHistogram& histogram) {
  const __m128i lf = _mm_set1_epi8('\n');
  const char* p = begin;
  while (std::size_t(end - p) >= kWideSpan) {
    if (!recio::plainRecordByVectors<kCardPlan>(p)) break;
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    // The line feed from the prefix on: columns 33-80 first.
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 64));
    const std::uint64_t feeds =
        (std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, lf)))) |
         std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(d, lf)))) << 16 |
         std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(e, lf)))) << 32) >>
        (kPrefix - 32);
    if (!takeWide(p, end, feeds, window, histogram)) return std::size_t(p - begin);
  }
  return std::size_t(p - begin) + scanScalar(p, end, window, histogram);
}

// The same for a 32-byte piece, with its masks.
__attribute__((target("avx2"))) inline int badAvx2(__m256i x, __m256i digitMask,
                                                   __m256i lineEndMask) {
  const __m256i d = _mm256_sub_epi8(x, _mm256_set1_epi8('0'));
  const __m256i notDigit = _mm256_xor_si256(
      _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d), _mm256_set1_epi8(-1));
  const __m256i lineEndByte = _mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('\r')),
                                              _mm256_cmpeq_epi8(x, _mm256_set1_epi8('\n')));
  return _mm256_movemask_epi8(_mm256_or_si256(_mm256_and_si256(notDigit, digitMask),
                                              _mm256_and_si256(lineEndByte, lineEndMask)));
}

__attribute__((target("avx2"))) std::size_t scanAvx2(const char* begin, const char* end,
                                                     const MonthWindow& window,
                                                     CardHistogram& histogram) {
  const __m256i lf = _mm256_set1_epi8('\n');
  // Columns 33-48 of the masks sit in the low half of the second piece.
  const __m256i digitLow =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kMasks.digit.data()));
  const __m256i lineEndLow =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kMasks.noLineEnd.data()));
  const __m256i digitHigh = _mm256_zextsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks.digit.data() + 32)));
  const __m256i lineEndHigh = _mm256_zextsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks.noLineEnd.data() + 32)));
  const char* p = begin;
  while (std::size_t(end - p) >= kWideSpan) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    if ((badAvx2(a, digitLow, lineEndLow) | badAvx2(b, digitHigh, lineEndHigh)) != 0) break;
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 48));
    const std::uint64_t feeds =
        (std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)))) & 0xFFFFu) |
        std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(c, lf)))) << 16;
    if (!takeWide(p, end, feeds >> (kPrefix - 32), window, histogram))
      return std::size_t(p - begin);
  }
  return std::size_t(p - begin) + scanScalar(p, end, window, histogram);
}

#endif

}  // namespace

MonthWindow::MonthWindow(std::int32_t firstMonth, std::int32_t lastMonth) {
  for (std::size_t m = 0; m < kCodes; ++m)
    place[m] = placeOfMonth(std::int32_t(m), firstMonth, lastMonth);
}

void CardHistogram::foldInto(WindTally& tally, const WindRequest& request) const {
  CardWind card;
  for (std::int32_t direction = 0; direction < std::int32_t(kCodes); ++direction) {
    for (std::int32_t speed = 0; speed < std::int32_t(kCodes); ++speed) {
      if (const std::int32_t n = counts_[indexOf(direction, speed)]; n != 0) {
        card.windDirection = direction;
        card.windSpeed = speed;
        tallyCard(tally, request, card, n);
      }
    }
  }
}

std::size_t scanPlainCards(std::string_view lines, const MonthWindow& window,
                           CardHistogram& histogram, ScanKernel kernel) {
  const char* begin = lines.data();
  const char* end = begin + lines.size();
  switch (kernel) {
#if WEATHEROBS_WIDE_KERNELS
    case ScanKernel::Avx2:
      return scanAvx2(begin, end, window, histogram);
    case ScanKernel::Sse2:
      return scanSse2(begin, end, window, histogram);
#endif
    default:
      return scanScalar(begin, end, window, histogram);
  }
}

}  // namespace wfdist
