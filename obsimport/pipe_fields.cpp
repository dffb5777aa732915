#include "obsimport/pipe_fields.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  ends_.assign(pipes + kSlack, 0);
}

void PipeFields::wantFirst(std::size_t count) {
  std::vector<std::size_t> all(count);
  for (std::size_t i = 0; i < count; ++i) all[i] = i;
  want(all);
}

#if defined(__SSE2__)
namespace {

// For each byte of pipe bits: how many, and where, in order.
struct ByteBits {
  unsigned char count[256];
  alignas(8) unsigned char at[256][8];
};

constexpr ByteBits byteBits() {
  ByteBits b{};
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (mask & (1 << bit)) b.at[mask][n++] = static_cast<unsigned char>(bit);
    b.count[mask] = static_cast<unsigned char>(n);
  }
  return b;
}
constexpr ByteBits kByteBits = byteBits();

// Writes where the pipes of one byte of bits lie, eight slots whatever
// their number; returns the number.
inline std::size_t storeByte(std::uint32_t* out, unsigned bits, std::size_t base) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i at = _mm_unpacklo_epi8(
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kByteBits.at[bits])), zero);
  const __m128i offset = _mm_set1_epi32(int(base));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_add_epi32(_mm_unpacklo_epi16(at, zero), offset));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                   _mm_add_epi32(_mm_unpackhi_epi16(at, zero), offset));
  return kByteBits.count[bits];
}

}  // namespace
#endif

void PipeFields::split(std::string_view line) {
  if (wantedBefore_.empty()) want({});
  line_ = line;
  const char* p = line.data();
  const std::size_t n = line.size(), kept = wantedBefore_.size() - 1;
  const std::uint32_t* before = wantedBefore_.data();
  std::uint32_t* ends = ends_.data();
  std::size_t found = 0, at = 0;
#if defined(__SSE2__)
  // Thirty-two bytes at a time: a bit for each pipe. The pipes of a block
  // with a wanted one are all written (the slots past `kept` are slack),
  // the others only counted; past the last wanted pipe they are counted a
  // byte lane at a time. The last bytes are read one by one.
  const __m128i pipe = _mm_set1_epi8('|');
  const auto pipesOf = [&](std::size_t from) {
    return unsigned(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)), pipe)));
  };
  for (; at + 32 <= n && found < kept; at += 32) {
    const unsigned low = pipesOf(at), high = pipesOf(at + 16);
    const std::size_t lowPipes = kByteBits.count[low & 0xFF] + kByteBits.count[low >> 8];
    const std::size_t pipes = lowPipes + kByteBits.count[high & 0xFF] + kByteBits.count[high >> 8];
    if (before[std::min(found + pipes, kept)] != before[found]) {
      std::uint32_t* out = ends + found;
      out += storeByte(out, low & 0xFF, at);
      out += storeByte(out, low >> 8, at + 8);
      out += storeByte(out, high & 0xFF, at + 16);
      storeByte(out, high >> 8, at + 24);
    }
    found += pipes;
  }
  while (found >= kept && at + 16 <= n) {
    // at most 255 blocks before the byte counts are added up
    __m128i counts = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && at + 16 <= n; ++blocks, at += 16)
      counts = _mm_sub_epi8(
          counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), pipe));
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    found += std::size_t(_mm_cvtsi128_si32(sums)) +
             std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; at < n; ++at)
    if (p[at] == '|') {
      if (found < kept) ends[found] = std::uint32_t(at);
      ++found;
    }
  pipes_ = found;
}

}  // namespace obsimport
