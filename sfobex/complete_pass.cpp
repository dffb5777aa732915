/*
 * Steps over fixed-length CR LF records until one fails the complete ranges or too few bytes
 * remain, then classifies the record it stopped at. The kernels test the same column ranges, so
 * they stop at the same place. Testing the stop again under the plain ranges tells a plain record
 * with reported fields missing from one of another form.
 */
#include "sfobex/complete_pass.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "recio/simd.h"
#include "sfobex/crlf_columns.h"
#include "sfobex/crlf_ranges_avx2.h"

namespace sfobex {
namespace {

constexpr std::size_t kRecordBytes = kCrLfRecordBytes;
constexpr const CrLfColumns& kRanges = kCompleteCrLf;

const char* passScalar(const char* record, const char* end) {
  const auto good = [](const char* p) {
    for (std::size_t c = 0; c < kRecordBytes; ++c)
      if (!inColumnRange(kRanges, c, std::uint8_t(p[c]))) return false;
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
  // The subtraction wraps, so one unsigned compare tests both bounds: for a digit column from is
  // 48 and span 9, so '5' gives 5 and stays its own minimum, while a blank gives 240, is cut to 9
  // and fails.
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

namespace avx2 = crlf_avx2;

// Four records a step while 32 columns of the fourth can be read, then one
// while 32 columns can be; the last record goes to the sixteen-column test.
__attribute__((target("avx2"))) PassStop passAvx2(const char* record, const char* end) {
  const avx2::BiasedVectors complete = avx2::vectorsOf(avx2::kComplete);
  // With records of 30 bytes this asks for 122: four records are 120, and the 32-byte load of the
  // fourth reads two beyond them.
  while (end - record >= std::ptrdiff_t(3 * kRecordBytes + avx2::kWide)) {
    const avx2::FourRecords f = avx2::compareFour(record, complete);
    if (!avx2::allGood(f)) {
      // The step stops at one of its records.
      const avx2::BiasedVectors plain = avx2::vectorsOf(avx2::kPlain);
      // Tested in file order, so the stop is at the first record that fails; those before it have
      // passed.
      if (!avx2::good(f.g0)) return avx2::stopAt(record, plain);
      if (!avx2::good(f.g1)) return avx2::stopAt(record + kRecordBytes, plain);
      if (!avx2::good(f.g2)) return avx2::stopAt(record + 2 * kRecordBytes, plain);
      return avx2::stopAt(record + 3 * kRecordBytes, plain);
    }
    record += 4 * kRecordBytes;
  }
  while (end - record >= std::ptrdiff_t(avx2::kWide)) {
    if (!avx2::good(avx2::inRange(avx2::load(record), complete)))
      return avx2::stopAt(record, avx2::vectorsOf(avx2::kPlain));
    record += kRecordBytes;
  }
  // Fewer than 32 bytes remain, so at most one whole record, which a wide load could not read
  // without passing end.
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
  // The two blocks overlap in the middle columns; both masks carry the same bits there, so the or
  // leaves them right.
  b = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x0, blanks))) |
      unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x1, blanks))) << kSecond;
#else
  for (std::size_t c = 0; c < kRecordBytes; ++c) {
    if (!inColumnRange(kPlainCrLf, c, std::uint8_t(record[c]))) return false;
    b |= unsigned(record[c] == ' ') << c;
  }
#endif
  // Set only once the record is known to be plain; on failure the caller's value stands.
  blank = b;
  return true;
}

PassStop passCompleteCrLfRecordsTo(const char* record, const char* end, PassKernel kernel) {
  PassStop stop;
  switch (kernel) {
#if WEATHEROBS_WIDE_KERNELS
    case PassKernel::Avx2:
      // Returns at once, since passAvx2 has already filled plainCrLf and blank.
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
