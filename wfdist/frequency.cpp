#include "wfdist/frequency.h"

#include <cmath>
#include <cstdlib>

namespace wfdist {

float toFrequency(std::int32_t count, std::int32_t observationCount) {
  if (observationCount == 0 || count == 0) return 0.0f;
  const bool negative = (count < 0) != (observationCount < 0);
  // Magnitudes up to 2^31; every shifted value below stays under 2^34.
  std::uint64_t remainder = static_cast<std::uint64_t>(std::llabs(count));
  std::uint64_t divisor = static_cast<std::uint64_t>(std::llabs(observationCount));

  // Scale so that 1 <= remainder / divisor < 2; the quotient is that times 2^exponent.
  int exponent = 0;
  while (remainder < divisor) {
    remainder <<= 1;
    --exponent;
  }
  while (remainder >= 2 * divisor) {
    divisor <<= 1;
    ++exponent;
  }

  // The 24 bits of a single-precision significand, by long division.
  std::uint64_t significand = 0;
  for (int bit = 0; bit < 24; ++bit) {
    significand <<= 1;
    if (remainder >= divisor) {
      significand |= 1;
      remainder -= divisor;
    }
    remainder <<= 1;
  }
  // remainder / divisor is now twice what is left below the last bit: above 1
  // rounds up, exactly 1 is a tie (to even), below 1 rounds down.
  if (remainder > divisor || (remainder == divisor && (significand & 1) != 0)) ++significand;

  const float magnitude = std::ldexp(static_cast<float>(significand), exponent - 23);
  return negative ? -magnitude : magnitude;
}

}  // namespace wfdist
