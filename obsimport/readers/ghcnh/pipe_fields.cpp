#include "obsimport/readers/ghcnh/pipe_fields.h"

#include <algorithm>

#include "recio/simd.h"

namespace obsimport {

void PipeFields::want(const std::vector<std::size_t>& fields) {
  // Field i lies between pipes i - 1 and i.
  std::size_t pipes = 0;
  for (std::size_t f : fields) pipes = std::max(pipes, f + 1);
  std::vector<bool> wanted(pipes, false);
  for (std::size_t f : fields) {
    if (f > 0) wanted[f - 1] = true;
    wanted[f] = true;
  }
  wantedBefore_.assign(pipes + 1, 0);
  for (std::size_t p = 0; p < pipes; ++p)
    wantedBefore_[p + 1] = wantedBefore_[p] + (wanted[p] ? 1 : 0);
  ends_.assign(1 + pipes + kSlack, 0);
  ends_[0] = std::uint32_t(-1);
}

void PipeFields::wantFirst(std::size_t count) {
  std::vector<std::size_t> all(count);
  for (std::size_t i = 0; i < count; ++i) all[i] = i;
  want(all);
}

#if WEATHEROBS_SSE2
namespace {

// For each byte of pipe bits: how many, and where, in order, as the
// positions the pipes of a byte lane start with (eight slots, the unused
// ones zero).
struct ByteBits {
  unsigned char count[256];
  alignas(16) std::uint32_t at[256][8];
};

constexpr ByteBits byteBits() {
  ByteBits b{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned n = 0;
    for (unsigned bit = 0; bit < 8; ++bit)
      if (mask & (1u << bit)) b.at[mask][n++] = bit;
    b.count[mask] = static_cast<unsigned char>(n);
  }
  return b;
}
constexpr ByteBits kByteBits = byteBits();

// Writes where the pipes of one byte of bits lie, `offset` being where the
// byte lane starts, eight slots whatever their number; returns the number.
[[gnu::always_inline]] inline std::size_t storeByte(std::uint32_t* out, unsigned bits,
                                                    __m128i offset) {
  const __m128i* at = reinterpret_cast<const __m128i*>(kByteBits.at[bits]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi32(_mm_load_si128(at), offset));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                   _mm_add_epi32(_mm_load_si128(at + 1), offset));
  return kByteBits.count[bits];
}

}  // namespace
#endif

void PipeFields::split(std::string_view line) {
  if (wantedBefore_.empty()) want({});
  line_ = line;
  const char* p = line.data();
  const std::size_t n = line.size(), kept = wantedBefore_.size() - 1;
  std::uint32_t* ends = ends_.data() + 1;
  std::size_t found = 0, at = 0;
#if WEATHEROBS_SSE2
  const std::uint32_t* before = wantedBefore_.data();
  // Thirty-two bytes at a time: a bit for each pipe. The pipes of a block
  // with a wanted one are all written (the slots past `kept` are slack),
  // the others only counted; past the last wanted pipe they are counted a
  // byte lane at a time. The last bytes are read one by one.
  const __m128i pipe = _mm_set1_epi8('|');
  const __m128i zero = _mm_setzero_si128(), eight = _mm_set1_epi32(8);
  for (; at + 32 <= n && found < kept; at += 32) {
    const __m128i low =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), pipe);
    const __m128i high =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 16)), pipe);
    // the pipes of the block, 0 to 2 in each byte lane of the sum
    const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(_mm_sub_epi8(zero, low), high), zero);
    const std::size_t pipes = std::size_t(_mm_cvtsi128_si32(sums)) +
                              std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    if (before[std::min(found + pipes, kept)] != before[found]) {
      const unsigned lowBits = unsigned(_mm_movemask_epi8(low));
      const unsigned highBits = unsigned(_mm_movemask_epi8(high));
      __m128i offset = _mm_set1_epi32(int(at));
      std::uint32_t* out = ends + found;
      out += storeByte(out, lowBits & 0xFF, offset);
      offset = _mm_add_epi32(offset, eight);
      out += storeByte(out, lowBits >> 8, offset);
      offset = _mm_add_epi32(offset, eight);
      out += storeByte(out, highBits & 0xFF, offset);
      storeByte(out, highBits >> 8, _mm_add_epi32(offset, eight));
    }
    found += pipes;
  }
  while (found >= kept && at + 16 <= n) {
    // at most 255 blocks before the byte counts are added up
    __m128i counts = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && at + 16 <= n; ++blocks, at += 16)
      counts = _mm_sub_epi8(
          counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), pipe));
    const __m128i sums = _mm_sad_epu8(counts, zero);
    found += std::size_t(_mm_cvtsi128_si32(sums)) +
             std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; at < n; ++at)
    if (p[at] == '|') {
      if (found < kept) ends[found] = std::uint32_t(at);
      ++found;
    }
  if (found < kept) ends[found] = std::uint32_t(n);
  pipes_ = found;
}

}  // namespace obsimport
