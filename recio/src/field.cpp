#include "recio/field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "recio/bytes.h"

namespace recio {

namespace {

using bytes::isBlank;
using bytes::isDigit;

// Walks the characters of a numeric field with its blanks and tabs dropped:
// a blank is never a zero and never a separator.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view text) : text_(text) { skipBlanks(); }

  bool atEnd() const { return pos_ == text_.size(); }
  char peek() const { return text_[pos_]; }
  void advance() {
    ++pos_;
    skipBlanks();
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The value of a digit or letter in a based number, or 36 for anything else.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 36;
}

// The largest magnitude an integer field may hold. Accumulation stops just
// past it, so a field of any length cannot wrap around.
constexpr std::uint64_t INTEGER_LIMIT = 2147483647u;

// Where the exponent of a real field stops growing.
constexpr std::int64_t EXPONENT_MAX = 100000;

}  // namespace

TakenField takeNumericField(std::string_view rest, int width) {
  const std::size_t limit = std::min(rest.size(), static_cast<std::size_t>(std::max(width, 0)));
  for (std::size_t i = 0; i < limit; ++i) {
    if (rest[i] == ',') return {rest.substr(0, i), i + 1};
  }
  return {rest.substr(0, limit), limit};
}

IntegerResult parseIntegerField(std::string_view text) {
  // The common field, digits and blanks alone and too short to overflow,
  // is read in one pass; any other character takes the full rules below.
  if (text.size() <= 9) {
    std::int32_t value = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (isDigit(c))
        value = value * 10 + (c - '0');
      else if (!isBlank(c))
        break;
    }
    if (i == text.size()) return {value, ErrorCode::None};
  }
  FieldCursor cursor(text);
  bool negative = false;
  if (!cursor.atEnd() && (cursor.peek() == '+' || cursor.peek() == '-')) {
    negative = cursor.peek() == '-';
    cursor.advance();
  }
  // The form is checked to the end before the magnitude: a field that is not
  // an integer at all is invalid even when its leading digits are too many.
  std::uint64_t magnitude = 0;
  int base = 10;
  bool based = false;
  bool digitsSeen = false;
  while (!cursor.atEnd()) {
    const char c = cursor.peek();
    if (c == '#') {
      if (based) return {0, ErrorCode::MultipleRadix};
      // The digits so far were the base; none means sixteen.
      const std::uint64_t b = digitsSeen ? magnitude : 16;
      if (b < 2 || b > 36) return {0, ErrorCode::IllegalRadix};
      base = static_cast<int>(b);
      based = true;
      magnitude = 0;
      digitsSeen = false;
    } else {
      const int v = based ? digitValue(c) : (isDigit(c) ? c - '0' : 36);
      if (v >= base) return {0, ErrorCode::InvalidInteger};
      magnitude = std::min(magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(v),
                           INTEGER_LIMIT + 1);
      digitsSeen = true;
    }
    cursor.advance();
  }
  if (magnitude > INTEGER_LIMIT) return {0, ErrorCode::IntegerOverflow};
  const auto value = static_cast<std::int32_t>(magnitude);
  return {negative ? -value : value, ErrorCode::None};
}

RealResult parseRealField(std::string_view text, int decimals) {
  FieldCursor cursor(text);
  bool negative = false;
  if (!cursor.atEnd() && (cursor.peek() == '+' || cursor.peek() == '-')) {
    negative = cursor.peek() == '-';
    cursor.advance();
  }

  // The significant digits of the mantissa (leading zeros dropped), kept in
  // a buffer of fixed size. Digits beyond it only matter as to whether one of
  // them is nonzero, which one more digit "1" at the end stands for.
  constexpr std::size_t SIGNIFICANT_MAX = 800;
  char significant[SIGNIFICANT_MAX + 1];
  std::size_t kept = 0;
  bool lost = false;
  // The mantissa is (significant digits) times ten to the power `scale`.
  std::int64_t scale = 0;
  bool point = false;
  bool digitsSeen = false;
  while (!cursor.atEnd()) {
    const char c = cursor.peek();
    if (isDigit(c)) {
      digitsSeen = true;
      if (kept == 0 && c == '0') {
        if (point) --scale;
      } else if (kept < SIGNIFICANT_MAX) {
        significant[kept++] = c;
        if (point) --scale;
      } else {
        lost = lost || c != '0';
        if (!point) ++scale;
      }
    } else if (c == '.') {
      if (point) {
        return {0.0f, digitsSeen ? ErrorCode::InvalidReal : ErrorCode::RealIndefinite};
      }
      point = true;
    } else {
      break;
    }
    cursor.advance();
  }
  // A point or an exponent is only part of a number with a digit beside the
  // point; a lone sign, like an empty field, is zero.
  if (!digitsSeen && (point || !cursor.atEnd())) return {0.0f, ErrorCode::InvalidReal};
  // Without a point the last d digits are decimals.
  if (!point) scale -= std::max(decimals, 0);

  // The exponent: a letter E or D with an optional sign, or a sign alone;
  // digits must follow either way, and nothing may follow them.
  std::int64_t exponent = 0;
  if (!cursor.atEnd()) {
    const char c = cursor.peek();
    const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (letter) cursor.advance();
    bool exponentNegative = false;
    if (!cursor.atEnd() && (cursor.peek() == '+' || cursor.peek() == '-')) {
      exponentNegative = cursor.peek() == '-';
      cursor.advance();
    } else if (!letter) {
      return {0.0f, ErrorCode::InvalidReal};
    }
    bool exponentDigits = false;
    while (!cursor.atEnd() && isDigit(cursor.peek())) {
      // Saturated: far beyond any exponent that leaves a nonzero finite real.
      exponent = std::min<std::int64_t>(exponent * 10 + (cursor.peek() - '0'), EXPONENT_MAX);
      exponentDigits = true;
      cursor.advance();
    }
    if (!exponentDigits || !cursor.atEnd()) return {0.0f, ErrorCode::InvalidReal};
    if (exponentNegative) exponent = -exponent;
  }

  if (kept == 0) return {0.0f, ErrorCode::None};  // a lone sign, or only zeros
  if (lost) {
    significant[kept++] = '1';
    --scale;
  }
  // The value is 0.(significant digits) times ten to the power `lead`.
  const std::int64_t power = scale + exponent;
  const std::int64_t lead = power + static_cast<std::int64_t>(kept);
  // Far outside the range of a single-precision real either way: at least
  // 10^40, or below 10^-61.
  if (lead > 40) return {0.0f, ErrorCode::RealOverflow};
  if (lead < -60) return {0.0f, ErrorCode::None};

  // Digits and a decimal exponent, read once in double precision.
  char number[SIGNIFICANT_MAX + 16];
  std::copy_n(significant, kept, number);
  char* end = number + kept;
  *end++ = 'e';
  end = std::to_chars(end, number + sizeof number, power).ptr;
  double wide = 0.0;
  static_cast<void>(std::from_chars(number, end, wide));
  // From here on a single-precision real rounds to infinity; converting such
  // a double would not even be defined.
  if (std::fabs(wide) >= 0x1.ffffffp127) return {0.0f, ErrorCode::RealOverflow};
  float value = static_cast<float>(wide);
  if (value == 0.0f) return {0.0f, ErrorCode::None};
  return {negative ? -value : value, ErrorCode::None};
}

std::size_t readTextFieldPadded(std::string_view rest, int width, std::span<char> target) {
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t n = target.size();
  // The columns stored: the last n of a wider field, else all w of them,
  // followed by blanks. Columns past the end of the record are blanks.
  const std::size_t first = w > n ? w - n : 0;
  const std::string_view columns = first < rest.size() ? rest.substr(first) : std::string_view{};
  const std::size_t stored = std::min(w, n);
  for (std::size_t j = 0; j < n; ++j)
    target[j] = j < stored && j < columns.size() ? columns[j] : ' ';
  return std::min(w, rest.size());
}

}  // namespace recio
