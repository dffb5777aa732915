// The column ranges of crlf_columns.h tested with AVX2, one compare of 32
// columns a record, for the edit's pass over complete records (four
// records a step). Only on x86 with the wide kernels built; each function
// is for a processor that has AVX2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "recio/simd.h"
#include "sfobex/complete_pass.h"
#include "sfobex/crlf_columns.h"

#if WEATHEROBS_WIDE_KERNELS

namespace sfobex::crlf_avx2 {

inline constexpr std::size_t kRecordBytes = kCrLfRecordBytes;
inline constexpr std::size_t kWide = kCrLfSpan;
// The columns of a record and its line end, bit c for column c.
inline constexpr unsigned kRecordColumns = (1u << kRecordBytes) - 1;

// The same ranges as a signed compare: a column's range moved by `bias` to
// the top of the signed bytes, so that a byte lies in it exactly when the
// moved byte exceeds `threshold`. The columns that may hold anything have
// their bits in `anything` instead.
struct Biased {
  std::array<std::int8_t, kWide> bias{}, threshold{};
  unsigned anything = 0;
};
constexpr Biased biasedOf(const CrLfColumns& ranges) {
  Biased b;
  for (std::size_t c = 0; c < kWide; ++c) {
    if (ranges.span[c] == 0xFF) {
      b.anything |= 1u << c;
      b.threshold[c] = -128;
      continue;
    }
    b.bias[c] = std::int8_t(std::uint8_t(0x7F - ranges.from[c] - ranges.span[c]));
    b.threshold[c] = std::int8_t(126 - ranges.span[c]);
  }
  return b;
}
constexpr bool biasedIsTheRanges(const CrLfColumns& ranges) {
  const Biased b = biasedOf(ranges);
  for (std::size_t c = 0; c < kWide; ++c)
    for (unsigned x = 0; x < 256; ++x) {
      const bool inRange = inColumnRange(ranges, c, std::uint8_t(x));
      const bool moved = std::int8_t(std::uint8_t(x + std::uint8_t(b.bias[c]))) > b.threshold[c] ||
                         (b.anything >> c & 1u) != 0;
      if (inRange != moved) return false;
    }
  return true;
}
inline constexpr Biased kComplete = biasedOf(kCompleteCrLf), kPlain = biasedOf(kPlainCrLf);
static_assert(biasedIsTheRanges(kCompleteCrLf) && biasedIsTheRanges(kPlainCrLf));
static_assert(kComplete.anything == kPlain.anything);

struct BiasedVectors {
  __m256i bias, threshold;
};
__attribute__((target("avx2"))) inline BiasedVectors vectorsOf(const Biased& b) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.bias.data())),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.threshold.data()))};
}
__attribute__((target("avx2"))) inline __m256i load(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline __m256i inRange(__m256i x, BiasedVectors v) {
  return _mm256_cmpgt_epi8(_mm256_add_epi8(x, v.bias), v.threshold);
}
// The columns a compare is read in, 0xFF each: all but those that may hold
// anything.
inline constexpr std::array<std::uint8_t, kWide> kTested = [] {
  std::array<std::uint8_t, kWide> t{};
  for (std::size_t c = 0; c < kWide; ++c) t[c] = (kComplete.anything >> c & 1u) != 0 ? 0 : 0xFF;
  return t;
}();
// Every column of a record in its range: no tested column of `g` clear.
__attribute__((target("avx2"))) inline bool good(__m256i g) {
  return _mm256_testc_si256(g,
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kTested.data())));
}

// Four records from `record` on, each compared with its ranges; 32 columns
// of the fourth readable.
struct FourRecords {
  __m256i g0, g1, g2, g3;
};
__attribute__((target("avx2"))) inline FourRecords compareFour(const char* record,
                                                               BiasedVectors v) {
  return {inRange(load(record), v), inRange(load(record + kRecordBytes), v),
          inRange(load(record + 2 * kRecordBytes), v), inRange(load(record + 3 * kRecordBytes), v)};
}
// All four records in their ranges.
__attribute__((target("avx2"))) inline bool allGood(const FourRecords& f) {
  return good(_mm256_and_si256(_mm256_and_si256(f.g0, f.g1), _mm256_and_si256(f.g2, f.g3)));
}

// The record the pass stops at, 32 columns of it readable.
__attribute__((target("avx2"))) inline PassStop stopAt(const char* record, BiasedVectors plain) {
  const __m256i x = load(record);
  PassStop stop{record};
  stop.plainCrLf = good(inRange(x, plain));
  if (stop.plainCrLf)
    stop.blank = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(' ')))) &
                 kRecordColumns;
  return stop;
}

}  // namespace sfobex::crlf_avx2

#endif
