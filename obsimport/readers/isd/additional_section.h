// The additional data section of a full-format line, after its "ADD" in
// columns 106-108: where the groups the rules use begin, and where the
// section ends. Both line readers find them here.
#pragma once

#include <algorithm>
#include <cstddef>

#include "recio/simd.h"

namespace obsimport {

// Where the groups the rules use begin in the additional data section
// (after their identifiers; -1 when absent), and where the section ends:
// at the first "REM", "EQD" or "QNN". Every byte that can begin one of
// them (G, R, E, Q) is visited in order, sixteen bytes a step.
struct IsdSectionGroups {
  int gf = -1;
  int ga[6] = {-1, -1, -1, -1, -1, -1};
  int gd[6] = {-1, -1, -1, -1, -1, -1};
  std::size_t size = 0;  // of the section, up to its end marker

  IsdSectionGroups(const char* s, std::size_t n) {
    size = n;
    for (std::size_t base = 0; base < n; base += 16) {
      unsigned mask = 0;
#if WEATHEROBS_SSE2
      if (n - base >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base));
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('G')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('R'))),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('E')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('Q'))));
        mask = unsigned(_mm_movemask_epi8(any));
      } else
#endif
      {
        const std::size_t end = std::min(n, base + 16);
        for (std::size_t i = base; i < end; ++i) {
          const char c = s[i];
          if (c == 'G' || c == 'R' || c == 'E' || c == 'Q') mask |= 1u << (i - base);
        }
      }
      for (; mask != 0; mask &= mask - 1) {
        const std::size_t p = base + std::size_t(__builtin_ctz(mask));
        if (n - p < 3) return;
        const char a = s[p], b = s[p + 1], c = s[p + 2];
        if (a == 'G') {
          if (b == 'F' && c == '1') {
            if (gf < 0) gf = int(p + 3);
          } else if ((b == 'A' || b == 'D') && c >= '1' && c <= '6') {
            int& at = (b == 'A' ? ga : gd)[c - '1'];
            if (at < 0) at = int(p + 3);
          }
        } else if ((a == 'R' && b == 'E' && c == 'M') || (a == 'E' && b == 'Q' && c == 'D') ||
                   (a == 'Q' && b == 'N' && c == 'N')) {
          size = p;
          return;
        }
      }
    }
  }

  // Whether a group found at `at` holds `length` characters in the section.
  bool whole(int at, std::size_t length) const {
    return at >= 0 && std::size_t(at) + length <= size;
  }
};

}  // namespace obsimport
