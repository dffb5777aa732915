// The numbers of a GHCNh row in the record's units: wind speed (m/s),
// direction (degrees), temperature (degrees C) and heights (metres). The
// usual text, digits with at most one decimal (`18.6`, `090`, `-1.7`,
// `+01036`), is read at once through the full format's integer
// conversions; any other text goes through the exact decimal rules, which
// those conversions restate (a test holds each to the rules). That reading
// of the usual text is a fast path: without it every text goes through the
// exact decimal rules.
#pragma once

#include <optional>
#include <string_view>

#include "obsimport/report/decimal.h"
#include "obsimport/report/rules.h"

namespace obsimport {

// The value in tenths of `[+-]digits[.digit]` with at most 7 digits before
// the point; false for any other text.
bool ghcnhTenths(std::string_view text, int& tenths);

// A text read once for the readings below: its tenths, when it is the
// usual text and `fast` lets the integer conversions read it.
struct GhcnhNumber {
  GhcnhNumber(std::string_view t, bool fast) : text(t) { usual = fast && ghcnhTenths(t, tenths); }
  std::string_view text;
  int tenths = 0;
  bool usual = false;
};

// The text as a decimal number, as `parseDecimal` reads it.
std::optional<Decimal> ghcnhDecimal(const GhcnhNumber& text);

std::optional<int> ghcnhKnots(const GhcnhNumber& metresPerSecond);
// The direction code, and whether the text is the number 999 (variable).
std::optional<int> ghcnhDirection(const GhcnhNumber& degrees);
bool isGhcnh999(const GhcnhNumber& degrees);
// Whole degrees 0-360, rounded half up, of a direction that has a code.
std::optional<int> ghcnhDegrees(const GhcnhNumber& degrees);

std::optional<int> ghcnhFahrenheit(const GhcnhNumber& celsius);
// A height in metres; 22000 is unlimited when `unlimited` says so (a ceiling).
Ceiling ghcnhHeight(const GhcnhNumber& metres, bool unlimited);

// The same readings of a text, the usual one through the integer conversions.
inline std::optional<Decimal> ghcnhDecimal(std::string_view t) {
  return ghcnhDecimal(GhcnhNumber(t, true));
}
inline std::optional<int> ghcnhKnots(std::string_view t) {
  return ghcnhKnots(GhcnhNumber(t, true));
}
inline std::optional<int> ghcnhDirection(std::string_view t) {
  return ghcnhDirection(GhcnhNumber(t, true));
}
inline bool isGhcnh999(std::string_view t) {
  return isGhcnh999(GhcnhNumber(t, true));
}
inline std::optional<int> ghcnhDegrees(std::string_view t) {
  return ghcnhDegrees(GhcnhNumber(t, true));
}
inline std::optional<int> ghcnhFahrenheit(std::string_view celsius) {
  return ghcnhFahrenheit(GhcnhNumber(celsius, true));
}
inline Ceiling ghcnhHeight(std::string_view metres, bool unlimited) {
  return ghcnhHeight(GhcnhNumber(metres, true), unlimited);
}

}  // namespace obsimport
