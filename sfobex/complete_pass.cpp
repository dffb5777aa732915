#include "sfobex/complete_pass.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "recio/simd.h"
#include "sfobex/crlf_columns.h"

namespace sfobex {
namespace {

constexpr std::size_t kRecordBytes = kCrLfRecordBytes;
constexpr std::size_t kWide = kCrLfSpan;
constexpr const CrLfColumns& kRanges = kCompleteCrLf;
// The columns of a record and its line end, bit c for column c.
constexpr unsigned kRecordColumns = (1u << kRecordBytes) - 1;

const char* passScalar(const char* record, const char* end) {
  const auto good = [](const char* p) {
    for (std::size_t c = 0; c < kRecordBytes; ++c)
      if (std::uint8_t(std::uint8_t(p[c]) - kRanges.from[c]) > kRanges.span[c]) return false;
    return true;
  };
  while (end - record >= std::ptrdiff_t(kRecordBytes) && good(record)) record += kRecordBytes;
  return record;
}

#if WEATHEROBS_SSE2

// The second block of sixteen columns ends with the line end.
constexpr std::size_t kSecond = kRecordBytes - 16;

inline __m128i load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
// Each byte of `x` within its column's range: 0xFF there.
inline __m128i inRange(__m128i x, __m128i from, __m128i span) {
  const __m128i d = _mm_sub_epi8(x, from);
  return _mm_cmpeq_epi8(_mm_min_epu8(d, span), d);
}

const char* passSse2(const char* record, const char* end) {
  const __m128i from0 = load(kRanges.from.data()), span0 = load(kRanges.span.data());
  const __m128i from1 = load(kRanges.from.data() + kSecond),
                span1 = load(kRanges.span.data() + kSecond);
  while (end - record >= std::ptrdiff_t(kRecordBytes)) {
    const __m128i good = _mm_and_si128(inRange(load(record), from0, span0),
                                       inRange(load(record + kSecond), from1, span1));
    if (_mm_movemask_epi8(good) != 0xFFFF) break;
    record += kRecordBytes;
  }
  return record;
}

#endif

#if WEATHEROBS_WIDE_KERNELS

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
      const bool inRange = std::uint8_t(x - ranges.from[c]) <= ranges.span[c];
      const bool moved = std::int8_t(std::uint8_t(x + std::uint8_t(b.bias[c]))) > b.threshold[c] ||
                         (b.anything >> c & 1u) != 0;
      if (inRange != moved) return false;
    }
  return true;
}
constexpr Biased kComplete = biasedOf(kCompleteCrLf), kPlain = biasedOf(kPlainCrLf);
static_assert(biasedIsTheRanges(kCompleteCrLf) && biasedIsTheRanges(kPlainCrLf));
static_assert(kComplete.anything == kPlain.anything);

struct BiasedVectors {
  __m256i bias, threshold;
};
__attribute__((target("avx2"))) inline BiasedVectors vectorsOf(const Biased& b) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.bias.data())),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.threshold.data()))};
}
__attribute__((target("avx2"))) inline __m256i loadAvx2(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline __m256i inRangeAvx2(__m256i x, BiasedVectors v) {
  return _mm256_cmpgt_epi8(_mm256_add_epi8(x, v.bias), v.threshold);
}
// Every column of a record in its range.
__attribute__((target("avx2"))) inline bool good(__m256i g) {
  return (unsigned(_mm256_movemask_epi8(g)) | kComplete.anything) == 0xFFFFFFFFu;
}

// The record the pass stops at, 32 columns of it readable.
__attribute__((target("avx2"))) inline PassStop stopAt(const char* record, BiasedVectors plain) {
  const __m256i x = loadAvx2(record);
  PassStop stop{record};
  stop.plainCrLf = good(inRangeAvx2(x, plain));
  if (stop.plainCrLf)
    stop.blank = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(' ')))) &
                 kRecordColumns;
  return stop;
}

// Four records a step while 32 columns of the fourth can be read, then one
// while 32 columns can be; the last record goes to the sixteen-column test.
__attribute__((target("avx2"))) PassStop passAvx2(const char* record, const char* end) {
  const BiasedVectors complete = vectorsOf(kComplete);
  while (end - record >= std::ptrdiff_t(3 * kRecordBytes + kWide)) {
    const __m256i g0 = inRangeAvx2(loadAvx2(record), complete);
    const __m256i g1 = inRangeAvx2(loadAvx2(record + kRecordBytes), complete);
    const __m256i g2 = inRangeAvx2(loadAvx2(record + 2 * kRecordBytes), complete);
    const __m256i g3 = inRangeAvx2(loadAvx2(record + 3 * kRecordBytes), complete);
    if (!good(_mm256_and_si256(_mm256_and_si256(g0, g1), _mm256_and_si256(g2, g3)))) {
      // The step stops at one of its records.
      const BiasedVectors plain = vectorsOf(kPlain);
      if (!good(g0)) return stopAt(record, plain);
      if (!good(g1)) return stopAt(record + kRecordBytes, plain);
      if (!good(g2)) return stopAt(record + 2 * kRecordBytes, plain);
      return stopAt(record + 3 * kRecordBytes, plain);
    }
    record += 4 * kRecordBytes;
  }
  while (end - record >= std::ptrdiff_t(kWide)) {
    if (!good(inRangeAvx2(loadAvx2(record), complete))) return stopAt(record, vectorsOf(kPlain));
    record += kRecordBytes;
  }
  PassStop stop{passSse2(record, end)};
  stop.plainCrLf = plainCrLfBlanks(stop.record, end, stop.blank);
  return stop;
}

#endif

}  // namespace

bool plainCrLfBlanks(const char* record, const char* end, unsigned& blank) {
  if (end - record < std::ptrdiff_t(kRecordBytes)) return false;
  unsigned b = 0;
#if WEATHEROBS_SSE2
  const __m128i x0 = load(record), x1 = load(record + kSecond);
  const __m128i good = _mm_and_si128(
      inRange(x0, load(kPlainCrLf.from.data()), load(kPlainCrLf.span.data())),
      inRange(x1, load(kPlainCrLf.from.data() + kSecond), load(kPlainCrLf.span.data() + kSecond)));
  if (_mm_movemask_epi8(good) != 0xFFFF) return false;
  const __m128i blanks = _mm_set1_epi8(' ');
  b = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x0, blanks))) |
      unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x1, blanks))) << kSecond;
#else
  for (std::size_t c = 0; c < kRecordBytes; ++c) {
    if (std::uint8_t(std::uint8_t(record[c]) - kPlainCrLf.from[c]) > kPlainCrLf.span[c])
      return false;
    b |= unsigned(record[c] == ' ') << c;
  }
#endif
  blank = b;
  return true;
}

PassStop passCompleteCrLfRecordsTo(const char* record, const char* end, PassKernel kernel) {
  PassStop stop;
  switch (kernel) {
#if WEATHEROBS_WIDE_KERNELS
    case PassKernel::Avx2:
      return passAvx2(record, end);
#endif
#if WEATHEROBS_SSE2
    case PassKernel::Sse2:
      stop.record = passSse2(record, end);
      break;
#endif
    default:
      stop.record = passScalar(record, end);
      break;
  }
  stop.plainCrLf = plainCrLfBlanks(stop.record, end, stop.blank);
  return stop;
}

}  // namespace sfobex
