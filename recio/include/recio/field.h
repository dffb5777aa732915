// Field parsing: the characters of one input field into a value.
// Pure functions on character ranges: no allocation, no exceptions, no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "recio/errors.h"

namespace recio {

// The characters of a numeric field (Iw or Fw.d) taken from a record.
struct TakenField {
  std::string_view text;  // the field's characters, blanks and tabs included, no comma
  std::size_t consumed;   // columns the record position advances (a closing comma included)
};

// Takes at most `width` characters from `rest` (the record from the current
// position to its end, already cut at its first CR or LF). A comma ends the
// field early and is consumed; the end of the record ends it too.
TakenField takeNumericField(std::string_view rest, int width);

struct IntegerResult {
  std::int32_t value = 0;
  ErrorCode error = ErrorCode::None;
};

// Converts the characters of an I field. Blanks and tabs are dropped first
// (a blank is never a zero), an empty field is 0, one leading sign, then
// decimal digits or a based number "b#digits" (b from 2 to 36, empty b = 16).
IntegerResult parseIntegerField(std::string_view text);

struct RealResult {
  float value = 0.0f;
  ErrorCode error = ErrorCode::None;
};

// Converts the characters of an Fw.d field: sign, digits with at most one
// point, optional exponent ("E"/"D" with optional sign, or a sign alone, then
// digits). Without a point the last d digits are decimals. The value is formed
// in double precision and rounded once to single precision.
RealResult parseRealField(std::string_view text, int decimals);

// Aw into a text target of target.size() characters: columns past the end of
// `rest` count as blanks; w >= n keeps the last n columns, w < n stores the w
// columns first and pads with blanks. Returns the columns consumed.
std::size_t readTextFieldPadded(std::string_view rest, int width, std::span<char> target);

// The same; the usual field, as wide as its target and all in the record,
// is copied in place.
inline std::size_t readTextField(std::string_view rest, int width, std::span<char> target) {
  if (width >= 0 && std::size_t(width) == target.size() && rest.size() >= target.size()) {
    for (std::size_t j = 0; j < target.size(); ++j) target[j] = rest[j];
    return target.size();
  }
  return readTextFieldPadded(rest, width, target);
}

}  // namespace recio
