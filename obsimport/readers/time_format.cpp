/*
 * Checks a time format given as % conversions and parses texts by such a format. The parser walks
 * format and text side by side, using up text as it goes, and succeeds only when both end together
 * and the result is a valid time. An empty format is accepted by the check and makes the parser
 * try four ISO layouts in turn.
 */
#include "obsimport/readers/time_format.h"

#include <string>

#include "obsimport/source/text.h"

namespace obsimport {

namespace {

// Takes as many digits as it may, without looking ahead: under %H%M the text 930 gives hour 93 and
// minute 0, which is no valid time. On failure text and value stay unchanged.
bool takeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, int& value) {
  std::size_t n = 0;
  while (n < maxDigits && n < text.size() && isDigit(text[n])) ++n;
  if (n < minDigits) return false;
  value = digitsValue(text.substr(0, n));
  text.remove_prefix(n);
  return true;
}

bool match(std::string_view format, std::string_view text, CivilTime& t) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      if (text.empty() || text[0] != c) return false;
      text.remove_prefix(1);
      continue;
    }
    // Steps from the % to its letter; a format that ends in a lone % matches nothing.
    if (++i == format.size()) return false;
    bool ok = true;
    switch (format[i]) {
      case 'Y':
        ok = takeNumber(text, 4, 4, t.year);
        break;
      case 'm':
        ok = takeNumber(text, 1, 2, t.month);
        break;
      case 'd':
        ok = takeNumber(text, 1, 2, t.day);
        break;
      case 'H':
        ok = takeNumber(text, 1, 2, t.hour);
        break;
      case 'M':
        ok = takeNumber(text, 1, 2, t.minute);
        break;
      case 'S':
        ok = takeNumber(text, 1, 2, t.second);
        break;
      case '%':
        ok = !text.empty() && text[0] == '%';
        if (ok) text.remove_prefix(1);
        break;
      default:
        return false;
    }
    if (!ok) return false;
  }
  // Text left over is a mismatch, which is how the layout without seconds refuses 12:30:45.
  return text.empty();
}

}  // namespace

std::optional<std::string> timeFormatProblem(std::string_view format) {
  if (format.empty()) return std::nullopt;
  constexpr std::string_view kConversions = "YmdHMS";
  bool seen[kConversions.size()] = {};
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // The increment comes first, so format[i] is read only when a character follows the %. It also
    // carries the loop past the second half of %%.
    if (++i == format.size() ||
        (format[i] != '%' && kConversions.find(format[i]) == std::string_view::npos))
      return std::string("only %Y %m %d %H %M %S and %% are known");
    if (format[i] == '%') continue;
    // Indexed by the letter's place in kConversions, so the test after the loop sees Y, m, d and H
    // as 0 to 3.
    bool& once = seen[kConversions.find(format[i])];
    if (once) return std::string("%") + format[i] + " is given twice";
    once = true;
  }
  if (!seen[0] || !seen[1] || !seen[2] || !seen[3])
    return std::string("the year, month, day and hour are needed: %Y, %m, %d and %H");
  return std::nullopt;
}

std::optional<CivilTime> parseTime(std::string_view format, std::string_view text) {
  text = trimBlanks(text);
  CivilTime t;
  bool matched = false;
  if (format.empty()) {
    for (std::string_view iso :
         {"%Y-%m-%dT%H:%M", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d %H:%M:%S"}) {
      // A failed attempt may have filled some parts already, so each layout starts from a fresh
      // time.
      t = CivilTime{};
      if ((matched = match(iso, text, t))) break;
    }
  } else {
    matched = match(format, text, t);
  }
  if (!matched || !isValid(t)) return std::nullopt;
  return t;
}

}  // namespace obsimport
