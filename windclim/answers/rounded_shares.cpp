/*
 * Splits a whole by integer arithmetic alone, 128 bits wide so that doubling whole times part does
 * not overflow.
 */
#include "windclim/answers/rounded_shares.h"

namespace windclim {

std::vector<std::int64_t> roundedShares(const std::vector<WideCount>& parts, std::int64_t whole) {
  WideCount total = 0;
  for (const WideCount part : parts) total += part;
  std::vector<std::int64_t> shares(parts.size(), 0);
  if (total == 0) return shares;
  std::int64_t sum = 0;
  std::size_t largest = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // whole * part / total, half up.
    shares[i] = std::int64_t((2 * WideCount(whole) * parts[i] + total) / (2 * total));
    sum += shares[i];
    if (shares[i] > shares[largest]) largest = i;
  }
  // Parts 1, 1, 1 of 100 round to 33 each; the first becomes 34.
  shares[largest] += whole - sum;
  return shares;
}

}  // namespace windclim
