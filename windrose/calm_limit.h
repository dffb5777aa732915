// The speed of --calm-below: winds below it count as calms. It is kept as
// the decimal number written, so that a card's speed in metres per second
// (the single-precision value wfdist's tally uses) is compared with it
// exactly, however small or long the number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace windrose {

class CalmLimit {
 public:
  // A decimal of 0 or more: digits with an optional point and fraction, an
  // optional exponent (1e-50). Nothing for anything else, a negative value
  // among them (-0 is 0).
  static std::optional<CalmLimit> parse(std::string_view text);

  // Whether a wind of this speed (m/s) counts as calm: below the limit, exactly.
  bool isCalm(float mps) const;

  // The limit as plain text and a JSON number: "0", "0.5", "1e-50".
  const std::string& text() const { return text_; }
  // The nearest single-precision value, for a legend's one decimal.
  float approximate() const { return approximate_; }

 private:
  // The value is 0.digits_ x 10^exponent_; digits_ has no leading or
  // trailing zero and is empty for 0.
  std::string digits_;
  long exponent_ = 0;
  std::string text_;
  float approximate_ = 0;
};

}  // namespace windrose
