#include "obsimport/readers/ghcnh/ghcnh_codes.h"

#include "obsimport/source/text.h"

namespace obsimport {

namespace {

// The letters of the quality checks: v1.0.1 (L o F U D d W K C T S h V w N
// E p H) and v1.1.0 (a b c d e f h i k l m n o p r s t u v w x z). U and C
// are also legacy letters of an edited value and of a whole-degree
// temperature; a value that may have failed a check is not kept.
constexpr const char* kFailedChecks = "LoFUDdWKCTShVwNEpHabcdefhiklmnoprstuvwxz";

constexpr bool isFailedCheck(char c) {
  for (const char* check = kFailedChecks; *check != '\0'; ++check)
    if (*check == c) return true;
  return false;
}

// isFailedCheck of every byte, looked up a character at a time.
struct FailedChecks {
  bool failed[256];
};
constexpr FailedChecks failedChecks() {
  FailedChecks t{};
  for (int b = 0; b < 256; ++b) t.failed[b] = isFailedCheck(static_cast<char>(b));
  return t;
}
constexpr FailedChecks kFailedCheckBytes = failedChecks();

bool isOneOf(int source, std::initializer_list<int> sources) {
  for (int s : sources)
    if (s == source) return true;
  return false;
}

}  // namespace

int ghcnhSource(std::string_view source) {
  source = trimBlanks(source);
  std::size_t digits = 0;
  while (digits < source.size() && digits < 9 && isDigit(source[digits])) ++digits;
  return digitsValue(source.substr(0, digits));
}

bool isFailedGhcnhQuality(std::string_view quality, int source) {
  quality = trimBlanks(quality);
  if (quality.empty()) return false;
  if (isDigit(quality[0])) {
    // a legacy code, alone or with its meaning (`9-Missing`)
    switch (quality[0]) {
      case '2':
      case '3':
      case '6':
      case '7':
        return true;
      case '5':
        return isOneOf(source, {220, 221, 222, 223, 347, 348});
      case '1':
        return source == 345;
      default:
        return false;
    }
  }
  for (char c : quality)
    if (kFailedCheckBytes.failed[static_cast<unsigned char>(c)]) return true;
  return false;
}

char ghcnhMeasurementLetter(std::string_view code) {
  code = trimBlanks(code);
  if (code.empty() || (code.size() > 1 && code[1] != '-')) return 0;
  return code[0];
}

bool isGhcnhTypeNeverUsed(std::string_view reportType) {
  std::string_view t = trimBlanks(reportType.substr(0, reportType.find('_')));
  for (std::string_view never : {"FM16", "FM-16", "SOD", "SOM"})
    if (t.size() >= never.size() && sameText(t.substr(0, never.size()), never) &&
        (t.size() == never.size() || t[never.size()] == '-'))
      return true;
  return false;
}

std::optional<GhcnhCover> ghcnhCover(std::string_view code) {
  code = trimBlanks(code);
  const std::size_t colon = code.find(':');
  if (colon == std::string_view::npos || colon == 0 || code.size() != colon + 3)
    return std::nullopt;
  const int oktas = digitsValue(code.substr(colon + 1));
  if (oktas < 0 || oktas > 9) return std::nullopt;
  const std::string_view kind = code.substr(0, colon);
  return GhcnhCover{oktas, sameText(kind, "BKN") || sameText(kind, "OVC") || sameText(kind, "VV")};
}

int ghcnhStation(std::string_view id, std::string_view name) {
  constexpr std::string_view kWmo = "[WMO=";
  if (const std::size_t at = name.find(kWmo); at != std::string_view::npos) {
    const std::string_view rest = name.substr(at + kWmo.size());
    const std::size_t close = rest.find(']');
    if (close != std::string_view::npos && close >= 1 && close <= 5) {
      const int wmo = digitsValue(rest.substr(0, close));
      if (wmo >= 0) return wmo;
    }
  }
  id = trimBlanks(id);
  if (id.size() < 5) return -1;
  return digitsValue(id.substr(id.size() - 5));
}

}  // namespace obsimport
