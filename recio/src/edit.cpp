#include "recio/edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace recio {

namespace {

// Puts `text` right-justified into `field`, or fills the field with asterisks
// when the text does not fit.
void placeRight(std::span<char> field, std::string_view text) {
  if (text.size() > field.size()) {
    std::fill(field.begin(), field.end(), '*');
    return;
  }
  const std::size_t lead = field.size() - text.size();
  std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(lead), ' ');
  std::copy(text.begin(), text.end(), field.begin() + static_cast<std::ptrdiff_t>(lead));
}

// The decimal digits of a real: its magnitude is 0.D times ten to the power
// `exponent`. At most 16 digits, no trailing zeros; zero has the single digit
// "0" and exponent 0.
struct DecimalDigits {
  char digits[17] = {};
  int count = 0;
  int exponent = 0;
};

DecimalDigits decimalDigits(double magnitude) {
  DecimalDigits d;
  if (magnitude == 0.0) {
    d.digits[0] = '0';
    d.count = 1;
    return d;
  }
  // "d.ddddddddddddddde+XX": 16 significant digits, rounded to nearest.
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 15);
  const char* const end = result.ptr;
  const char* const begin = buffer;
  const char* mark = std::find(begin, end, 'e');
  for (const char* p = begin; p != mark; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  int power = 0;
  const char* p = mark + 1;
  if (p != end && *p == '+') ++p;
  static_cast<void>(std::from_chars(p, end, power));
  d.exponent = power + 1;
  return d;
}

// Zero in a field with d decimals: "." and d zeros, right-justified.
void placeZero(std::span<char> field, std::int64_t d) {
  if (d + 1 > static_cast<std::int64_t>(field.size())) {
    std::fill(field.begin(), field.end(), '*');
    return;
  }
  const auto blanks = static_cast<std::ptrdiff_t>(field.size()) - (d + 1);
  auto out = std::fill_n(field.begin(), blanks, ' ');
  *out++ = '.';
  std::fill(out, field.end(), '0');
}

}  // namespace

void editInteger(std::span<char> field, std::int32_t value, int minDigits) {
  // Ten digits hold any 32-bit magnitude; the zeros of a wider minimum are
  // counted, not stored.
  char digits[10];
  int count = 0;
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  while (magnitude != 0) {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  const std::size_t shown = static_cast<std::size_t>(std::max(count, minDigits));
  const std::size_t length = shown + (value < 0 ? 1 : 0);
  if (length > field.size()) {
    std::fill(field.begin(), field.end(), '*');
    return;
  }
  // Right to left: the digits, the leading zeros, the sign, then blanks.
  std::size_t pos = field.size();
  for (int i = 0; i < count; ++i) field[--pos] = digits[i];
  for (std::size_t i = static_cast<std::size_t>(count); i < shown; ++i) field[--pos] = '0';
  if (value < 0) field[--pos] = '-';
  while (pos > 0) field[--pos] = ' ';
}

void editReal(std::span<char> field, float value, int decimals) {
  if (!std::isfinite(value)) {
    std::fill(field.begin(), field.end(), '*');
    return;
  }
  const std::int64_t d = std::max(decimals, 0);
  const double exact = static_cast<double>(value);  // widening is exact
  DecimalDigits digits = decimalDigits(std::fabs(exact));
  int e = digits.exponent;
  bool negative = exact < 0.0;

  if (e < -d) {
    // Nothing reaches the shown places: zero, with no sign.
    if (d > 0) {
      placeZero(field, d);
    } else {
      placeRight(field, "0.");
    }
    return;
  }

  int n = static_cast<int>(std::min<std::int64_t>(d + e, 1000));
  const int keep = std::min(n, 7);
  if (keep < digits.count) {
    const bool up = digits.digits[keep] >= '5';
    digits.count = keep;
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits.digits[i] == '9') --i;
      if (i >= 0) {
        ++digits.digits[i];
        digits.count = i + 1;  // the nines that carried are trailing zeros now
      } else {
        // A carry out of the first digit (or a first dropped digit of 5 or
        // more when none is kept): the number is one digit longer.
        digits.digits[0] = '1';
        digits.count = 1;
        ++e;
        ++n;
      }
    }
  }
  while (digits.count > 0 && digits.digits[digits.count - 1] == '0') --digits.count;
  if (digits.count == 0) negative = false;  // nothing nonzero is left

  // The text: sign, the digits before the point, the point, d places.
  const std::int64_t before = e > 0 ? e : (e == 0 && n == 0 ? 1 : 0);
  const std::int64_t length = (negative ? 1 : 0) + before + 1 + d;
  if (length > static_cast<std::int64_t>(field.size())) {
    std::fill(field.begin(), field.end(), '*');
    return;
  }
  auto out = field.begin();
  const auto blanks = static_cast<std::ptrdiff_t>(field.size()) - length;
  out = std::fill_n(out, blanks, ' ');
  if (negative) *out++ = '-';
  // Digits of D in order, with "0" for every position past its end.
  int next = 0;
  auto digitAt = [&]() { return next < digits.count ? digits.digits[next++] : '0'; };
  if (e > 0) {
    for (int i = 0; i < e; ++i) *out++ = digitAt();
  } else if (before == 1) {
    *out++ = '0';
  }
  *out++ = '.';
  std::int64_t after = 0;
  for (; after < d && after < -static_cast<std::int64_t>(e); ++after) *out++ = '0';
  for (; after < d; ++after) *out++ = digitAt();
}

void placeTextRight(std::span<char> field, std::string_view text) {
  placeRight(field, text);
}

}  // namespace recio
