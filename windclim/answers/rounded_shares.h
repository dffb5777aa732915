// Exact shares of a whole, rounded to whole units that add up to the whole:
// each share rounded half up, and what the rounding leaves over (the
// residue, positive or negative) given to the largest rounded share, the
// first of equal ones. With at most kMaxRoundedParts parts every share
// stays at or above 0: the residue is at most half a unit a part, the
// largest share at least whole / parts.
#pragma once

#include <cstdint>
#include <vector>

namespace windclim {

__extension__ typedef __int128 WideCount;

inline constexpr std::size_t kMaxRoundedParts = 100;

// `whole` (at most 10000) split by `parts` (each 0 or more, at most 2^108,
// at most kMaxRoundedParts of them). All zero: all shares 0.
std::vector<std::int64_t> roundedShares(const std::vector<WideCount>& parts, std::int64_t whole);

}  // namespace windclim
