#include "obsimport/pipe_fields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace obsimport {

void PipeFields::split(std::string_view line, std::size_t kept) {
  line_ = line;
  ends_.resize(kept);
  std::uint32_t* ends = ends_.data();
  const char* p = line.data();
  const std::size_t n = line.size();
  std::size_t found = 0, at = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a bit for each pipe; past the kept fields the
  // bits are only counted.
  const __m128i pipe = _mm_set1_epi8('|');
  for (; at + 16 <= n; at += 16) {
    unsigned mask = unsigned(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), pipe)));
    for (; mask != 0 && found < kept; mask &= mask - 1)
      ends[found++] = std::uint32_t(at + unsigned(__builtin_ctz(mask)));
    found += std::size_t(__builtin_popcount(mask));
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
