// The one rule for vector code in the project. The programs are built for
// portable x86-64, where SSE2 is always there: a vector branch is chosen at
// compile time under WEATHEROBS_SSE2, and every such branch has a scalar
// branch beside it that gives the same result. WEATHEROBS_NO_SIMD (the
// nosimd build) turns every vector branch off, so that the scalar branches
// are built and pass the same tests.
//
//   #include "recio/simd.h"
//   #if WEATHEROBS_SSE2
//     ... _mm_loadu_si128 ...
//   #else
//     ... the same test a byte at a time ...
//   #endif
//
// Wider vectors are chosen at run time, where the processor has them, only
// where that has been measured to pay: today the card scan of wfdist, whose
// AVX2 kernel takes a file of plain cards in memory in about four fifths of
// the time of the SSE2 one, and the completeness edit's pass over complete
// records, whose AVX2 kernel (four records a step, one compare of 32 columns
// each) brings the edit from 35 to 23 instructions a record; the kernels of
// each are all tested against each other. A vector branch is written only
// here, never under __SSE2__ or a header of intrinsics of its own.
#pragma once

#if defined(__SSE2__) && !defined(WEATHEROBS_NO_SIMD)
#define WEATHEROBS_SSE2 1
#include <emmintrin.h>
#else
#define WEATHEROBS_SSE2 0
#endif

// The run-time dispatch to wider kernels: on x86 where SSE2 is built (so
// off in the nosimd build too).
#if WEATHEROBS_SSE2 && (defined(__x86_64__) || defined(__i386__))
#define WEATHEROBS_WIDE_KERNELS 1
#include <immintrin.h>
#else
#define WEATHEROBS_WIDE_KERNELS 0
#endif

namespace recio::simd {

// Whether the vector branches are built, for tests that say which ran.
inline constexpr bool kSse2 = WEATHEROBS_SSE2 != 0;
inline constexpr bool kWideKernels = WEATHEROBS_WIDE_KERNELS != 0;

// The kernels of a test written for each width, each giving the same
// result: the widest this processor has is chosen once.
enum class Kernel { Scalar, Sse2, Avx2 };

inline bool kernelAvailable(Kernel kernel) {
  switch (kernel) {
    case Kernel::Scalar:
      return true;
    case Kernel::Sse2:
      return kSse2;
    case Kernel::Avx2:
#if WEATHEROBS_WIDE_KERNELS
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

inline Kernel bestKernel() {
  static const Kernel best = kernelAvailable(Kernel::Avx2)   ? Kernel::Avx2
                             : kernelAvailable(Kernel::Sse2) ? Kernel::Sse2
                                                             : Kernel::Scalar;
  return best;
}

}  // namespace recio::simd
