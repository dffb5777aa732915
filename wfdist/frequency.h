// Relative frequencies of the report: a count divided by the number of
// observations of the month window.
#pragma once

#include <cstdint>

namespace wfdist {

// The quotient count / observationCount rounded once, to nearest (ties to
// even), to single precision. An empty window (observationCount 0) gives 0.
//
// The quotient is worked out in integers. Dividing in double and rounding the
// result to float would round twice, and with a denominator above 2^25 the
// double quotient can land exactly on the midpoint between two floats while
// the true quotient lies off it, so the second rounding can go the wrong way.
float toFrequency(std::int32_t count, std::int32_t observationCount);

}  // namespace wfdist
