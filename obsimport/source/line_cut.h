// Where a line ends, for every reader of lines: a line end is LF, and a CR
// just before it is dropped; a line that holds more than kMaxLine bytes
// (without its line end) is too long. Once kLongLineSpan bytes hold no LF,
// the line is too long whatever follows, so a reader need look no further.
#pragma once

#include <cstddef>

namespace obsimport {

inline constexpr std::size_t kMaxLine = std::size_t(1) << 20;
inline constexpr std::size_t kLongLineSpan = kMaxLine + 2;

struct CutLine {
  std::size_t length;  // without the CR before the LF
  bool tooLong;
};

// The line of the `length` bytes at `base` that come before its LF (or
// before the end of the input).
constexpr CutLine cutLine(const char* base, std::size_t length) {
  if (length > 0 && base[length - 1] == '\r') --length;
  return {length, length > kMaxLine};
}

}  // namespace obsimport
