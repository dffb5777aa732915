// Field editing: a value into the characters of one output field.
// Pure functions on characters: no allocation, no exceptions, no state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace recio {

// Iw.m: `field.size()` is w. Right-justified digits, at least `minDigits`
// of them (zeros in front), "-" for a negative value, never a plus sign;
// a text longer than w fills the field with asterisks.
void editInteger(std::span<char> field, std::int32_t value, int minDigits);

// Fw.d: `field.size()` is w, `decimals` is d. The exact stored value decides
// the rounding (half away from zero), at most seven significant digits come
// from the value, and a value below 1 shows no digit before the point unless
// d is 0. A text longer than w fills the field with asterisks.
void editReal(std::span<char> field, float value, int decimals);

// Aw: `field.size()` is w. A shorter text is right-justified behind blanks,
// a longer one is cut to its first w characters. Inline, since the working
// texts' copies edit a text of their field's width at every record.
void placeTextRight(std::span<char> field, std::string_view text);
inline void editText(std::span<char> field, std::string_view text) {
  if (text.size() >= field.size()) {
    std::copy_n(text.begin(), field.size(), field.begin());
    return;
  }
  placeTextRight(field, text);
}

}  // namespace recio
