#include "windrose/rose.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>
#include <system_error>

#include "recio/edit.h"
#include "wfdist/frequency.h"
#include "wfdist/heading.h"

namespace windrose {
namespace {

// A coordinate or length with two decimals, never "-0.00".
std::string number(double v) {
  if (std::fabs(v) < 0.005) v = 0;
  std::array<char, 64> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return "0";
  return std::string(buffer.data(), end);
}

std::string integer(std::int64_t v) { return std::to_string(v); }

// A point at a radius and a compass bearing in degrees: north up, clockwise.
struct Point {
  double x;
  double y;
};

Point at(double radius, double bearingDegrees) {
  const double a = bearingDegrees * std::numbers::pi / 180.0;
  return {kCentreX + radius * std::sin(a), kCentreY - radius * std::cos(a)};
}

std::string pointText(Point p) { return number(p.x) + " " + number(p.y); }

// The region between two radii and two bearings, the first bearing before
// the second clockwise.
std::string sectorPath(double inner, double outer, double fromDegrees, double toDegrees) {
  const std::string ro = number(outer);
  const std::string ri = number(inner);
  return "M " + pointText(at(inner, fromDegrees)) + " L " + pointText(at(outer, fromDegrees)) +
         " A " + ro + " " + ro + " 0 0 1 " + pointText(at(outer, toDegrees)) + " L " +
         pointText(at(inner, toDegrees)) + " A " + ri + " " + ri + " 0 0 0 " +
         pointText(at(inner, fromDegrees)) + " Z";
}

// A field's text without its leading blanks and with a 0 before a bare
// decimal point: " .5" gives "0.5", "-.5" gives "-0.5".
std::string trimmedWithZero(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.starts_with('.')) return "0" + std::string(text);
  if (text.starts_with("-.")) return "-0" + std::string(text.substr(1));
  return std::string(text);
}

// A speed limit for the legend: one decimal, with a 0 before the point.
std::string limitText(float limit) {
  std::array<char, 8> field{};
  recio::editReal(field, limit, 1);
  std::string_view text(field.data(), field.size());
  if (text.find('*') == std::string_view::npos) return trimmedWithZero(text);
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), limit);
  return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

std::string yearText(std::int32_t year) {
  if (year >= 0 && year <= 99) return (year < 10 ? "190" : "19") + integer(year);
  return integer(year);
}

std::string percentText(float frequency) {
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       static_cast<double>(frequency) * 100.0,
                                       std::chars_format::fixed, 2);
  return (ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0")) + "%";
}

std::string ringLabel(std::int32_t tenths) {
  std::string text = integer(tenths / 10);
  if (tenths % 10 != 0) text += "." + integer(tenths % 10);
  return text + "%";
}

class Svg {
 public:
  void line(const std::string& text) {
    out_ += text;
    out_ += '\n';
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

constexpr std::string_view kHalo = R"( stroke="#ffffff" stroke-width="3" paint-order="stroke")";

void drawGrid(Svg& svg, const RingScale& scale) {
  svg.line(R"(<g class="grid" fill="none" stroke="#b0b0b0" stroke-width="1">)");
  for (int bearing = 0; bearing < 360; bearing += 30) {
    svg.line("<line x1=\"" + number(at(kCalmRadius, bearing).x) + "\" y1=\"" +
             number(at(kCalmRadius, bearing).y) + "\" x2=\"" +
             number(at(kOuterRadius, bearing).x) + "\" y2=\"" +
             number(at(kOuterRadius, bearing).y) + "\"/>");
  }
  for (std::int32_t i = 1; i <= scale.count; ++i) {
    const float fraction = static_cast<float>(i * scale.stepTenths / 1000.0);
    svg.line("<circle class=\"ring\" data-percent=\"" + ringLabel(i * scale.stepTenths) +
             "\" cx=\"" + number(kCentreX) + "\" cy=\"" + number(kCentreY) + "\" r=\"" +
             number(radiusOf(fraction, scale)) + "\" stroke-dasharray=\"4 3\"/>");
  }
  svg.line("</g>");
}

void drawRingLabels(Svg& svg, const RingScale& scale) {
  svg.line(R"(<g class="ring-labels" font-size="12" fill="#404040" text-anchor="middle")" +
           std::string(kHalo) + ">");
  for (std::int32_t i = 1; i <= scale.count; ++i) {
    const float fraction = static_cast<float>(i * scale.stepTenths / 1000.0);
    const Point p = at(radiusOf(fraction, scale), 135);
    svg.line("<text x=\"" + number(p.x) + "\" y=\"" + number(p.y + 4) + "\">" +
             ringLabel(i * scale.stepTenths) + "</text>");
  }
  svg.line("</g>");
}

void drawCompass(Svg& svg) {
  constexpr std::array<std::pair<int, std::string_view>, 4> kPoints{
      {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}}};
  svg.line(R"(<g class="compass" font-size="18" font-weight="bold" fill="#202020" text-anchor="middle">)");
  for (const auto& [bearing, name] : kPoints) {
    const Point p = at(kOuterRadius + 18, bearing);
    svg.line("<text x=\"" + number(p.x) + "\" y=\"" + number(p.y + 6) + "\">" +
             std::string(name) + "</text>");
  }
  svg.line("</g>");
}

void drawPetals(Svg& svg, const wfdist::WindRequest& request, const wfdist::WindTally& tally,
                const RingScale& scale) {
  const std::int32_t n = request.classCount;
  const std::int32_t total = tally.observationCount;
  svg.line(R"(<g class="petals">)");
  // Rows 2 to 37 carry the direction codes 1 to 36; row 1 (code 0) has no bearing.
  for (std::int32_t row = 2; row <= static_cast<std::int32_t>(wfdist::kDirectionRows); ++row) {
    const std::int32_t code = wfdist::DirectionCodes[static_cast<std::size_t>(row - 1)];
    const auto counts = tally.jointCounts.row(row);
    std::int32_t rowTotal = 0;
    for (std::int32_t k = 1; k <= n; ++k) rowTotal += counts[static_cast<std::size_t>(k - 1)];
    const double bearing = code * 10.0;
    svg.line("<g class=\"petal\" data-direction=\"" + integer(code) + "\" data-count=\"" +
             integer(rowTotal) + "\" data-frequency=\"" +
             frequencyText(wfdist::toFrequency(rowTotal, total)) + "\">");
    std::int32_t below = 0;  // the counts of the classes under this one
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t count = counts[static_cast<std::size_t>(k - 1)];
      const double inner = radiusOf(wfdist::toFrequency(below, total), scale);
      const double outer = radiusOf(wfdist::toFrequency(below + count, total), scale);
      below += count;
      svg.line("<path class=\"segment\" data-direction=\"" + integer(code) + "\" data-class=\"" +
               integer(k) + "\" data-count=\"" + integer(count) + "\" data-frequency=\"" +
               frequencyText(wfdist::toFrequency(count, total)) + "\" fill=\"" +
               std::string(ClassColours[static_cast<std::size_t>(k - 1)]) + "\" d=\"" +
               sectorPath(inner, outer, bearing - kPetalHalfWidthDegrees,
                          bearing + kPetalHalfWidthDegrees) +
               "\"/>");
    }
    svg.line("</g>");
  }
  svg.line("</g>");
}

void drawCalm(Svg& svg, const wfdist::WindTally& tally) {
  const float calm = wfdist::toFrequency(tally.calmCount, tally.observationCount);
  svg.line("<g class=\"calm\" data-count=\"" + integer(tally.calmCount) + "\" data-frequency=\"" +
           frequencyText(calm) + "\">");
  svg.line("<circle cx=\"" + number(kCentreX) + "\" cy=\"" + number(kCentreY) + "\" r=\"" +
           number(kCalmRadius) + R"(" fill="#ffffff" stroke="#606060" stroke-width="1.5"/>)");
  svg.line("<text x=\"" + number(kCentreX) + "\" y=\"" + number(kCentreY - 4) +
           R"(" font-size="11" text-anchor="middle" fill="#404040">CALM</text>)");
  svg.line("<text x=\"" + number(kCentreX) + "\" y=\"" + number(kCentreY + 12) +
           R"(" font-size="13" font-weight="bold" text-anchor="middle" fill="#202020">)" +
           percentText(calm) + "</text>");
  svg.line("</g>");
}

void drawHeading(Svg& svg, const wfdist::WindRequest& request) {
  const std::string_view title(request.title.data(), request.title.size());
  svg.line(R"(<g class="heading" text-anchor="middle" fill="#202020">)");
  svg.line(R"(<text class="title" x="400" y="42" font-size="24" font-weight="bold">)" +
           xmlText(title) + "</text>");
  svg.line(R"(<text class="window" x="400" y="72" font-size="16">STATION )" +
           integer(request.requestedStation) + "   YEAR " + yearText(request.requestedYear) +
           "   " + std::string(wfdist::monthNameOf(request.firstMonth)) + "-" +
           std::string(wfdist::monthNameOf(request.lastMonth)) + "</text>");
  svg.line(R"(<text x="400" y="96" font-size="13" fill="#505050">)"
           "WIND FREQUENCY DISTRIBUTION, DIRECTION FROM WHICH THE WIND IS BLOWING</text>");
  svg.line("</g>");
}

void drawLegend(Svg& svg, const wfdist::WindRequest& request, const wfdist::WindTally& tally) {
  constexpr double x = 640;
  double y = 170;
  svg.line(R"(<g class="legend" font-size="13" fill="#202020">)");
  svg.line("<text x=\"" + number(x) + "\" y=\"" + number(y) +
           R"(" font-weight="bold">WIND SPEED (m/s)</text>)");
  // The fastest class on top, as the petals stack outwards.
  for (std::int32_t k = request.classCount; k >= 1; --k) {
    y += 26;
    svg.line("<rect class=\"swatch\" data-class=\"" + integer(k) + "\" x=\"" + number(x) +
             "\" y=\"" + number(y - 14) + "\" width=\"18\" height=\"18\" fill=\"" +
             std::string(ClassColours[static_cast<std::size_t>(k - 1)]) +
             R"(" stroke="#606060" stroke-width="0.5"/>)");
    svg.line("<text x=\"" + number(x + 26) + "\" y=\"" + number(y) + "\">" +
             classLabel(request, k) + "</text>");
  }
  y += 44;
  svg.line("<text x=\"" + number(x) + "\" y=\"" + number(y) + "\">OBSERVATIONS " +
           integer(tally.observationCount) + "</text>");
  y += 20;
  svg.line("<text x=\"" + number(x) + "\" y=\"" + number(y) + "\">CALMS " +
           integer(tally.calmCount) + "</text>");
  svg.line("</g>");
}

}  // namespace

RingScale ringScaleFor(float longest) {
  static constexpr std::array<std::int32_t, 10> kSteps{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  const double needTenths = std::max(0.0, static_cast<double>(longest) * 1000.0);
  for (const std::int32_t step : kSteps) {
    const double rings = std::ceil(needTenths / step - 1e-6);
    if (rings <= 5) return RingScale{step, std::max<std::int32_t>(1, static_cast<std::int32_t>(rings))};
  }
  return RingScale{1000, 1};
}

double radiusOf(float frequency, const RingScale& scale) {
  const double f = std::max(0.0, static_cast<double>(frequency));
  return kCalmRadius + (kOuterRadius - kCalmRadius) * f / scale.outerFraction();
}

std::string frequencyText(float frequency) {
  std::array<char, 12> field{};
  recio::editReal(field, frequency, 6);
  return trimmedWithZero(std::string_view(field.data(), field.size()));
}

std::string xmlText(std::string_view raw) {
  while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += (c >= 0x20 && c <= 0x7e) ? c : '?';
    }
  }
  return out;
}

std::string classLabel(const wfdist::WindRequest& request, std::int32_t k) {
  const std::int32_t n = request.classCount;
  if (n <= 1) return "all speeds";
  if (k == 1) return "&lt; " + limitText(request.limits.limit(1));
  // The last class: its lower bound, as the report prints it after "> OR =".
  if (k == n) return "&#8805; " + limitText(request.limits.limit(n));
  const float lower = request.limits.limit(k - 1);
  const float upper = request.limits.limit(k);
  if (lower < upper) return limitText(lower) + " &#8211; " + limitText(upper);
  return "&lt; " + limitText(upper);
}

std::string renderWindRose(const wfdist::WindRequest& request, const wfdist::WindTally& tally) {
  float longest = 0;
  for (std::int32_t row = 2; row <= static_cast<std::int32_t>(wfdist::kDirectionRows); ++row) {
    std::int32_t rowTotal = 0;
    for (std::int32_t k = 1; k <= request.classCount; ++k) rowTotal += tally.jointCounts.at(row, k);
    longest = std::max(longest, wfdist::toFrequency(rowTotal, tally.observationCount));
  }
  const RingScale scale = ringScaleFor(longest);

  Svg svg;
  svg.line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  svg.line(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" +
           integer(static_cast<int>(kWidth)) + "\" height=\"" + integer(static_cast<int>(kHeight)) +
           "\" viewBox=\"0 0 " + integer(static_cast<int>(kWidth)) + " " +
           integer(static_cast<int>(kHeight)) + "\" font-family=\"sans-serif\" data-centre-x=\"" +
           number(kCentreX) + "\" data-centre-y=\"" + number(kCentreY) +
           "\" data-calm-radius=\"" + number(kCalmRadius) + "\" data-outer-radius=\"" +
           number(kOuterRadius) + "\" data-outer-frequency=\"" +
           frequencyText(static_cast<float>(scale.outerFraction())) + "\" data-classes=\"" +
           integer(request.classCount) + "\" data-observations=\"" +
           integer(tally.observationCount) + "\">");
  svg.line("<title>" + xmlText(std::string_view(request.title.data(), request.title.size())) +
           "</title>");
  svg.line(R"(<rect width="100%" height="100%" fill="#ffffff"/>)");
  drawGrid(svg, scale);
  drawPetals(svg, request, tally, scale);
  drawRingLabels(svg, scale);
  drawCalm(svg, tally);
  drawCompass(svg);
  drawHeading(svg, request);
  drawLegend(svg, request, tally);
  svg.line("</svg>");
  return svg.take();
}

}  // namespace windrose
