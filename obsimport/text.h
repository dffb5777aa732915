// Small helpers on character ranges shared by the readers.
#pragma once

#include <cstring>
#include <string_view>

#include "recio/bytes.h"

namespace obsimport {

using recio::bytes::allDigits;
using recio::bytes::isBlank;
using recio::bytes::isDigit;

inline std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The text without the UTF-8 byte order mark that some programs write at the
// start of a file.
inline std::string_view withoutByteOrderMark(std::string_view s) {
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  return s;
}

// Whether two texts are the same; a comparison with a literal is done in
// place, without a call.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// The value of a run of digits (at most nine); -1 when it is empty or holds
// anything else.
// One pass: each character is checked as it is added.
[[gnu::always_inline]] inline int digitsValue(std::string_view s) {
  if (s.empty() || s.size() > 9) return -1;
  int v = 0;
  for (char c : s) {
    const unsigned d = recio::bytes::digitValue(c);
    if (d > 9) return -1;
    v = v * 10 + int(d);
  }
  return v;
}

}  // namespace obsimport
