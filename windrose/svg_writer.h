// The text of an SVG document: numbers with two decimals, text elements,
// and request fields made safe for XML, written line by line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace windrose {

// A coordinate or length with two decimals, never "-0.00".
std::string svgNumber(double v);

// A fraction in percent with two decimals: 0.0476 gives "4.76%".
std::string percentText(float fraction);

// The text of a request field for the picture: trailing blanks dropped,
// characters that are not printable ASCII shown as "?", and the characters
// that XML reserves written as references.
std::string xmlText(std::string_view raw);

// The white outline that keeps a text readable over lines and petals.
inline constexpr std::string_view kTextHalo =
    R"( stroke="#ffffff" stroke-width="3" paint-order="stroke")";

// A text element at (x, baseline) with further attributes (each after a
// blank) and a text already safe for XML.
std::string svgText(double x, double baseline, std::string_view attributes,
                    const std::string& text);

// An SVG document or fragment, one element a line, LF line ends.
class SvgLines {
 public:
  void line(const std::string& text) {
    out_ += text;
    out_ += '\n';
  }
  void append(const std::string& lines) { out_ += lines; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace windrose
