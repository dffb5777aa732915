// The units sfobex talks through. The program opens nothing itself: units 7
// and 8 are bound by the record layer on their first read and first write.
#pragma once

namespace sfobex {

inline constexpr int kConsoleInput = 5;
inline constexpr int kConsoleOutput = 6;
inline constexpr int kCompressedUnit = 7;  // the compressed surface data file
inline constexpr int kCardUnit = 8;        // the card file of the expansion

}  // namespace sfobex
