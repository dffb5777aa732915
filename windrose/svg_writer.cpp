/*
 * Builds pieces of SVG markup by joining strings: svgText formats coordinates through svgNumber
 * but inserts attributes and text unchanged, so raw text must go through xmlText first.
 */
#include "windrose/svg_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace windrose {

std::string svgNumber(double v) {
  // Values that would round to zero lose their sign here: -0.004 prints as "0.00".
  if (std::fabs(v) < 0.005) v = 0;
  std::array<char, 64> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 2);
  // Fixed notation can need over 300 digits for a huge double; one that overflows the 64
  // characters yields "0".
  if (ec != std::errc{}) return "0";
  return std::string(buffer.data(), end);
}

std::string percentText(float fraction) {
  std::array<char, 32> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                    static_cast<double>(fraction) * 100.0, std::chars_format::fixed, 2);
  return (ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0")) + "%";
}

std::string xmlText(std::string_view raw) {
  while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += (c >= 0x20 && c <= 0x7e) ? c : '?';
    }
  }
  return out;
}

std::string svgText(double x, double baseline, std::string_view attributes,
                    const std::string& text) {
  return "<text x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(baseline) + "\"" +
         std::string(attributes) + ">" + text + "</text>";
}

}  // namespace windrose
