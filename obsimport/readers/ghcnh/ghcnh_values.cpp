/*
 * Turns the text of a speed, direction, temperature or height into the report's codes. These
 * readings first try the tenths that ghcnhTenths left in the GhcnhNumber, but only inside the
 * range each guard names; any other text is parsed again from n.text by the decimal rules. A NONE
 * from an integer conversion becomes an empty optional, or a default Ceiling for a height.
 */
#include "obsimport/readers/ghcnh/ghcnh_values.h"

#include "obsimport/readers/isd/isd_integers.h"
#include "obsimport/report/decimal.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {
std::optional<int> orMissing(int v) {
  return v == isd_integers::NONE ? std::nullopt : std::optional<int>(v);
}
}  // namespace

// `-1.7` builds 1, then 10, then 17, and takes its sign last: -17. `tenths` is written only on
// success.
bool ghcnhTenths(std::string_view text, int& tenths) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  int v = 0;
  const std::size_t first = i;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Seven digits times ten stay below 100,000,000, so the int cannot overflow.
    if (i - first == 7) return false;
    v = v * 10 + (text[i] - '0');
  }
  if (i == first) return false;
  v *= 10;
  if (i < text.size()) {
    if (text[i] != '.' || i + 2 != text.size() || !isDigit(text[i + 1])) return false;
    v += text[i + 1] - '0';
  }
  tenths = negative ? -v : v;
  return true;
}

std::optional<Decimal> ghcnhDecimal(const GhcnhNumber& n) {
  if (!n.usual) return parseDecimal(n.text);
  const std::string_view text = n.text;
  // The tenths alone don't tell whether a decimal was written: `18.0` becomes 180 with one
  // decimal, `18` becomes 18 with none.
  const bool tenths = text.size() >= 2 && text[text.size() - 2] == '.';
  return tenths ? Decimal{n.tenths, 1, false} : Decimal{n.tenths / 10, 0, false};
}

std::optional<int> ghcnhKnots(const GhcnhNumber& n) {
  const int t = n.tenths;
  if (n.usual && t >= 0 && t <= 9999) return orMissing(isd_integers::knotsOfTenths(t));
  const auto d = parseDecimal(n.text);
  return d ? knotsFrom(*d, SpeedUnit::MetresPerSecond) : std::nullopt;
}

std::optional<int> ghcnhDirection(const GhcnhNumber& n) {
  const int t = n.tenths;
  // Whole degrees only: `090` is 900 tenths and passes as 90, while `90.5` goes to the decimal
  // rules.
  if (n.usual && t >= 0 && t <= 9990 && t % 10 == 0)
    return orMissing(isd_integers::directionCodeOf(t / 10));
  const auto d = parseDecimal(n.text);
  return d ? directionCode(*d) : std::nullopt;
}

std::optional<int> ghcnhDegrees(const GhcnhNumber& n) {
  const auto d = ghcnhDecimal(n);
  return d ? wholeDegrees(*d) : std::nullopt;
}

bool isGhcnh999(const GhcnhNumber& n) {
  if (n.usual) return n.tenths == 9990;
  const auto d = parseDecimal(n.text);
  return d && wholeValue(*d) == 999;
}

std::optional<int> ghcnhFahrenheit(const GhcnhNumber& n) {
  const int t = n.tenths;
  if (n.usual && t >= -9999 && t <= 9999) return orMissing(isd_integers::fahrenheitOfTenths(t));
  const auto d = parseDecimal(n.text);
  return d ? fahrenheitFrom(*d, TemperatureUnit::Celsius) : std::nullopt;
}

Ceiling ghcnhHeight(const GhcnhNumber& n, bool unlimited) {
  const int t = n.tenths;
  if (n.usual && t >= 0 && t <= 999990 && t % 10 == 0) {
    // Tested before the conversion, which would take 22000 m as an ordinary height.
    if (unlimited && t == 220000) return Ceiling{Ceiling::Unlimited, 0};
    const int hundreds = isd_integers::hundredsOfFeetOf(t / 10);
    return hundreds == isd_integers::NONE ? Ceiling{} : Ceiling{Ceiling::Height, hundreds};
  }
  const auto d = parseDecimal(n.text);
  if (!d) return {};
  if (unlimited && wholeValue(*d) == 22000) return Ceiling{Ceiling::Unlimited, 0};
  return ceilingFrom(*d, LengthUnit::Metres);
}

}  // namespace obsimport
