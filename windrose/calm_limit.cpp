/*
 * Decides whether a single-precision speed lies below a decimal limit, with neither of them
 * rounded. Limit and speed go through the same reader into one normal form, significant digits and
 * a power of ten, so that comparing exponents and then digit strings orders them. The rewritten
 * text and the nearest float that parse() also keeps play no part in that decision.
 */
#include "windrose/calm_limit.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace windrose {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A nonnegative decimal as its significant digits and the exponent of
// 0.digits x 10^exponent; false when the text is not one.
bool readDecimal(std::string_view text, bool& negative, std::string& digits, long& exponent) {
  negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  std::string all;
  long pointAt = -1;
  std::size_t i = 0;
  for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && pointAt < 0)); ++i) {
    // The number of digits before the point; a second point ends the loop and the text is refused
    // below.
    if (text[i] == '.')
      pointAt = long(all.size());
    else
      all += text[i];
  }
  if (all.empty()) return false;
  if (pointAt < 0) pointAt = long(all.size());
  long shift = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::string_view e = text.substr(i + 1);
    // from_chars takes a minus sign but no plus.
    if (!e.empty() && e[0] == '+') e.remove_prefix(1);
    const auto [end, ec] = std::from_chars(e.data(), e.data() + e.size(), shift);
    if (ec != std::errc{} || end != e.data() + e.size() || e.empty() || std::labs(shift) > 1000000)
      return false;
    i = text.size();
  }
  if (i != text.size()) return false;
  const std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) {
    digits.clear();
    exponent = 0;
    return true;
  }
  digits = all.substr(first, all.find_last_not_of('0') + 1 - first);
  // "0.025" has the digits 0025 with the point after 1; two leading zeros go, which leaves 25 and
  // exponent 1 - 2 = -1.
  exponent = pointAt - long(first) + shift;
  return true;
}

}  // namespace

std::optional<CalmLimit> CalmLimit::parse(std::string_view text) {
  CalmLimit limit;
  bool negative = false;
  if (!readDecimal(text, negative, limit.digits_, limit.exponent_)) return std::nullopt;
  // "-0" passes, as zero has no digits.
  if (negative && !limit.digits_.empty()) return std::nullopt;
  const std::string& d = limit.digits_;
  const long e = limit.exponent_;
  if (d.empty()) {
    limit.text_ = "0";
  } else if (e > 0 && e <= 21) {  // 12.5, 100
    limit.text_ = d.size() <= std::size_t(e)
                      ? d + std::string(std::size_t(e) - d.size(), '0')
                      : d.substr(0, std::size_t(e)) + "." + d.substr(std::size_t(e));
  } else if (e <= 0 && e > -6) {  // 0.5, 0.00025
    limit.text_ = "0." + std::string(std::size_t(-e), '0') + d;
  } else {  // 1e-50, 2.5e+30
    limit.text_ =
        d.substr(0, 1) + (d.size() > 1 ? "." + d.substr(1) : "") + "e" + std::to_string(e - 1);
  }
  limit.approximate_ = std::strtof(limit.text_.c_str(), nullptr);
  return limit;
}

bool CalmLimit::isCalm(float mps) const {
  if (std::isnan(mps)) return false;
  // A speed of 0 is calm under any limit above 0, a negative one even under a limit of 0.
  if (mps <= 0) return mps < 0 || !digits_.empty();
  if (std::isinf(mps)) return false;
  // Every float has an exact decimal form of at most 112 significant digits.
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.120e", double(mps));
  bool negative = false;
  std::string digits;
  long exponent = 0;
  readDecimal(exact, negative, digits, exponent);
  if (digits_.empty()) return false;
  if (exponent != exponent_) return exponent < exponent_;
  // Text order is number order here, as neither side has leading or trailing zeros: "5" sorts
  // before "51".
  return digits < digits_;
}

}  // namespace windrose
