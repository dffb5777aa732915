/*
 * Picks a ring step to suit the longest petal, places frequencies linearly between the calm circle
 * and the outer ring of that scale, and converts between compass bearings and SVG points.
 */
#include "windrose/rose_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace windrose {

std::string RingScale::labelOf(std::int32_t ring) const {
  const std::int32_t tenths = ring * stepTenths;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + "%";
}

RingScale ringScaleFor(float longest) {
  static constexpr std::array<std::int32_t, 10> kSteps{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  const double needTenths = std::max(0.0, static_cast<double>(longest) * 1000.0);
  for (const std::int32_t step : kSteps) {
    // The 1e-6 slack absorbs single-precision noise: 0.05F gives 50.0000007 tenths, which at step
    // 10 would otherwise round up to 6 rings and be refused.
    const double rings = std::ceil(needTenths / step - 1e-6);
    if (rings <= 5) {
      return RingScale{step, std::max<std::int32_t>(1, static_cast<std::int32_t>(rings))};
    }
  }
  return RingScale{1000, 1};
}

double RoseFrame::radiusOf(float frequency, const RingScale& scale) const {
  const double f = std::max(0.0, static_cast<double>(frequency));
  return calmRadius + (outerRadius - calmRadius) * f / scale.outerFraction();
}

Point pointAt(const RoseFrame& frame, double radius, double bearingDegrees) {
  const double a = bearingDegrees * std::numbers::pi / 180.0;
  return {frame.centreX + radius * std::sin(a), frame.centreY - radius * std::cos(a)};
}

double bearingOf(const RoseFrame& frame, Point p) {
  const double degrees =
      std::atan2(p.x - frame.centreX, frame.centreY - p.y) * 180.0 / std::numbers::pi;
  // atan2 gives -180 to 180, so west comes out as -90 and becomes 270.
  return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace windrose
