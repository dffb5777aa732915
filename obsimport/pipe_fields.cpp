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
  ends_.assign(pipes, 0);
}

void PipeFields::wantFirst(std::size_t count) {
  std::vector<std::size_t> all(count);
  for (std::size_t i = 0; i < count; ++i) all[i] = i;
  want(all);
}

// The pipes of one block, marked in `mask`, from pipe number `found` on.
void PipeFields::store(std::size_t at, unsigned mask, std::size_t& found) {
  const std::size_t kept = ends_.size();
  std::uint32_t* ends = ends_.data();
  for (; mask != 0 && found < kept; mask &= mask - 1)
    ends[found++] = std::uint32_t(at + unsigned(__builtin_ctz(mask)));
  for (; mask != 0; mask &= mask - 1) ++found;
}

void PipeFields::split(std::string_view line) {
  if (wantedBefore_.empty()) want({});
  line_ = line;
  const char* p = line.data();
  const std::size_t n = line.size(), kept = ends_.size();
  const std::uint32_t* before = wantedBefore_.data();
  std::size_t found = 0, at = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a bit for each pipe. A block none of whose
  // pipes is wanted is only counted; past the last pipe wanted, the pipes
  // are counted a byte lane at a time.
  static constexpr unsigned char kBits[256] = {
#define B2(n) n, n + 1, n + 1, n + 2
#define B4(n) B2(n), B2(n + 1), B2(n + 1), B2(n + 2)
#define B6(n) B4(n), B4(n + 1), B4(n + 1), B4(n + 2)
      B6(0), B6(1), B6(1), B6(2)
#undef B6
#undef B4
#undef B2
  };
  const __m128i pipe = _mm_set1_epi8('|');
  for (; at + 16 <= n && found < kept; at += 16) {
    const unsigned mask = unsigned(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), pipe)));
    const std::size_t pipes = kBits[mask & 0xFF] + kBits[mask >> 8];
    if (before[std::min(found + pipes, kept)] > before[found])
      store(at, mask, found);
    else
      found += pipes;
  }
  while (at + 16 <= n) {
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
      if (found < kept) ends_[found] = std::uint32_t(at);
      ++found;
    }
  pipes_ = found;
}

}  // namespace obsimport
