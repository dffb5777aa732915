// The field parsers and editors on their own, over fields of any width,
// checked against simple models of their rules:
//
//   mode 0  an I field: a plain decimal field (blanks, one sign, digits) has
//           its decimal value or overflows at 2^31; a character that no
//           integer field may hold is an error.
//   mode 1  an F field under F w.0: a plain field (sign, digits, one point)
//           reads as the correctly rounded double, rounded again to single
//           precision, or overflows when that is infinite.
//   mode 2  editReal of any 32-bit pattern into Fw.d: asterisks, or a field
//           that reads back within the rounding the edit allows, with no
//           minus sign on a value shown as zero.
//   mode 3  editInteger into Iw.m: asterisks, or a field that reads back as
//           the value with at least m digits.
//
// Byte 0 is the mode, bytes 1-2 the width, byte 3 the digits; the rest is
// the field text or, for the edits, the value's bytes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "recio/edit.h"
#include "recio/errors.h"
#include "recio/field.h"

namespace {

using recio::ErrorCode;

bool blank(char c) {
  return c == ' ' || c == '\t';
}
bool digit(char c) {
  return c >= '0' && c <= '9';
}

// The field text without blanks and tabs.
std::string squeezed(std::string_view text) {
  std::string s;
  for (char c : text)
    if (!blank(c)) s.push_back(c);
  return s;
}

void integerField(std::string_view rest, int width) {
  const recio::TakenField taken = recio::takeNumericField(rest, width);
  if (taken.consumed > rest.size() || taken.text.size() > std::size_t(std::max(width, 0)))
    fuzz_support::fail("numeric field beyond its width");
  const recio::IntegerResult r = recio::parseIntegerField(taken.text);
  const std::string s = squeezed(taken.text);
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) i = 1;
  bool plain = true;
  std::uint64_t magnitude = 0;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (!digit(s[j])) {
      plain = false;
      break;
    }
    magnitude = std::min<std::uint64_t>(magnitude * 10 + std::uint64_t(s[j] - '0'), 1ULL << 40);
  }
  if (plain) {
    if (magnitude >= (1ULL << 31)) {
      if (r.error != ErrorCode::IntegerOverflow)
        fuzz_support::fail("no overflow of a large integer");
    } else {
      const std::int64_t expected = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
      if (r.error != ErrorCode::None || r.value != expected)
        fuzz_support::fail("plain integer misread");
    }
    return;
  }
  for (char c : s) {
    const bool possible = digit(c) || c == '+' || c == '-' || c == '#' || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z');
    if (!possible && r.error == ErrorCode::None)
      fuzz_support::fail("a foreign character read as an integer");
  }
}

void realField(std::string_view rest, int width) {
  const recio::TakenField taken = recio::takeNumericField(rest, width);
  const recio::RealResult r = recio::parseRealField(taken.text, 0);
  if (r.error == ErrorCode::None && !std::isfinite(r.value)) fuzz_support::fail("real not finite");
  const std::string s = squeezed(taken.text);
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  int points = 0, digits = 0;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (s[j] == '.')
      ++points;
    else if (digit(s[j]))
      ++digits;
    else
      return;  // not a plain field
  }
  if (points > 1 || digits == 0) return;
  const float expected = static_cast<float>(std::strtod(s.c_str(), nullptr));
  if (std::isinf(expected)) {
    if (r.error != ErrorCode::RealOverflow) fuzz_support::fail("no overflow of a large real");
  } else if (r.error != ErrorCode::None || r.value != expected) {
    fuzz_support::fail("plain real misread");
  }
}

void realEdit(float x, int width, int decimals) {
  std::string field(std::size_t(width), '?');
  recio::editReal(field, x, decimals);
  if (!std::isfinite(x)) return;  // no program edits such a value
  if (field.find('?') != std::string::npos) fuzz_support::fail("field not filled");
  if (field.find('*') != std::string::npos) {
    if (field.find_first_not_of('*') != std::string::npos)
      fuzz_support::fail("asterisks mixed with digits");
    return;
  }
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) fuzz_support::fail("an empty real field");
  if (field.find(' ', first) != std::string::npos)
    fuzz_support::fail("a blank inside a real field");
  const std::size_t point = field.find('.');
  if (point == std::string::npos || field.size() - point - 1 != std::size_t(decimals))
    fuzz_support::fail("not d digits after the point");
  const recio::RealResult back = recio::parseRealField(field, decimals);
  if (back.error != ErrorCode::None) fuzz_support::fail("an edited real does not read back");
  if (back.value == 0.0f && field.find('-') != std::string::npos)
    fuzz_support::fail("minus sign on zero");
  const double ax = std::fabs(double(x));
  const double allowed = std::max(0.5 * std::pow(10.0, -decimals), 5e-6 * ax) * 1.01 + ax * 1.2e-7;
  if (std::fabs(double(back.value) - double(x)) > allowed)
    fuzz_support::fail("an edited real reads back far off");
}

void integerEdit(std::int32_t v, int width, int minDigits) {
  std::string field(std::size_t(width), '?');
  recio::editInteger(field, v, minDigits);
  if (field.find('?') != std::string::npos) fuzz_support::fail("field not filled");
  if (field.find('*') != std::string::npos) {
    if (field.find_first_not_of('*') != std::string::npos)
      fuzz_support::fail("asterisks mixed with digits");
    return;
  }
  const recio::IntegerResult back = recio::parseIntegerField(field);
  // An input field's magnitude stays below 2^31, so the least integer is
  // written but does not read back.
  if (v == INT32_MIN) {
    if (back.error != ErrorCode::IntegerOverflow) fuzz_support::fail("the least integer read back");
    return;
  }
  if (back.error != ErrorCode::None || back.value != v)
    fuzz_support::fail("an edited integer does not read back");
  const auto shown = std::count_if(field.begin(), field.end(), digit);
  if (shown < minDigits) fuzz_support::fail("fewer digits than asked for");
  if (field.find('+') != std::string::npos) fuzz_support::fail("a plus sign");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int mode = data[0] % 4;
  const int width = data[1] | (data[2] << 8);
  const int digits = data[3];
  const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
  switch (mode) {
    case 0:
      integerField(rest, width);
      break;
    case 1:
      realField(rest, width);
      break;
    case 2: {
      if (rest.size() < 4) return 0;
      float x;
      std::memcpy(&x, rest.data(), 4);
      const int w = 1 + width % 40;
      realEdit(x, w, digits % w);
      break;
    }
    default: {
      if (rest.size() < 4) return 0;
      std::int32_t v;
      std::memcpy(&v, rest.data(), 4);
      const int w = 1 + width % 12;
      integerEdit(v, w, 1 + digits % w);
      break;
    }
  }
  return 0;
}
