/*
 * Parses a text field into an integer mantissa and a scale, and gives such a number back as an int
 * when its fraction is zero. The whole text is checked before any digit is accumulated, so a bad
 * character rejects it even among the places that are cut.
 */
#include "obsimport/report/decimal.h"

#include <algorithm>

#include "obsimport/source/text.h"

namespace obsimport {

namespace {
constexpr int kMaxIntegerDigits = 7;
}

std::optional<Decimal> parseDecimal(std::string_view text, char mark) {
  text = trimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find(mark);
  const std::string_view integer = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (integer.empty() || !allDigits(integer)) return std::nullopt;
  if (point != std::string_view::npos && (fraction.empty() || !allDigits(fraction)))
    return std::nullopt;

  Decimal d;
  // Leading zeros do not count towards the digit limit; the last digit stays, so 000 reads as 0.
  std::size_t start = 0;
  while (start + 1 < integer.size() && integer[start] == '0') ++start;
  const std::string_view significant = integer.substr(start);
  if (significant.size() > std::size_t(kMaxIntegerDigits)) {
    d.huge = true;
    d.mantissa = negative ? -1 : 1;
    return d;
  }
  std::int64_t m = 0;
  for (char c : significant) m = m * 10 + (c - '0');
  // Seven integer digits and eleven places make at most 18 digits, which 64 bits hold.
  const std::size_t places = std::min<std::size_t>(fraction.size(), MAX_DECIMAL_PLACES);
  for (std::size_t i = 0; i < places; ++i) m = m * 10 + (fraction[i] - '0');
  d.mantissa = negative ? -m : m;
  d.scale = int(places);
  return d;
}

// Strips one zero per place: 12.50 (1250, scale 2) gives 12, while 12.5 stops at the 5 and gives
// nothing.
std::optional<int> wholeValue(const Decimal& d) {
  if (d.huge) return std::nullopt;
  std::int64_t m = d.mantissa;
  for (int i = 0; i < d.scale; ++i) {
    if (m % 10 != 0) return std::nullopt;
    m /= 10;
  }
  return int(m);
}

}  // namespace obsimport
