// A decimal number read from a text field, kept exactly: an optional sign,
// digits and an optional decimal part. Binary floating point never touches
// it; every rounding of the rules works on its integer mantissa.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace obsimport {

struct Decimal {
  // The value is mantissa / 10^scale, unless `huge`: then its magnitude is
  // at least 10^7, beyond every limit of the rules, and only its sign counts.
  std::int64_t mantissa = 0;
  int scale = 0;
  bool huge = false;

  bool negative() const { return mantissa < 0; }
  static Decimal whole(std::int64_t v) { return Decimal{v, 0, false}; }
  bool operator==(const Decimal&) const = default;  // the same digits, not the same value
};

// Decimal places kept; later ones are not read.
inline constexpr int MAX_DECIMAL_PLACES = 11;

// Reads the whole text, blanks around it allowed. Anything but
// [+-]digits[.digits] gives nothing; `mark` is the decimal mark, '.' or ','.
std::optional<Decimal> parseDecimal(std::string_view text, char mark = '.');

// The value when it is a whole number that fits in an int.
std::optional<int> wholeValue(const Decimal& d);

}  // namespace obsimport
