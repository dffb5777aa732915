// The fixed columns of a full-format line that the readers use, 1-based
// first and last as the format's documentation counts them: both line
// readers cut their fields from here.
#pragma once

#include <cstddef>
#include <string_view>

namespace obsimport::isd_layout {

struct Columns {
  std::size_t first, last;
  constexpr std::size_t offset() const { return first - 1; }
  constexpr std::size_t width() const { return last - first + 1; }
  // The columns of a line that holds them.
  constexpr std::string_view of(std::string_view line) const {
    return std::string_view(line.data() + offset(), width());
  }
};

// The length of the variable part, the station, and the signs of the
// latitude and the longitude (the shape recognition looks for).
inline constexpr Columns kVariableLength{1, 4}, kUsaf{5, 10}, kWban{11, 15};
inline constexpr Columns kLatitudeSign{29, 29}, kLongitudeSign{35, 35};
inline constexpr Columns kDate{16, 23}, kTime{24, 27}, kDateTime{16, 27};
inline constexpr Columns kReportType{42, 46};
inline constexpr Columns kDirection{61, 63}, kDirectionQuality{64, 64}, kWindType{65, 65};
inline constexpr Columns kSpeed{66, 69}, kSpeedQuality{70, 70};
inline constexpr Columns kCeiling{71, 75}, kCeilingQuality{76, 76};
// The temperature: its sign, then four digits of tenths of a degree.
inline constexpr Columns kTemperature{88, 92}, kTemperatureSign{88, 88}, kTemperatureDigits{89, 92};
inline constexpr Columns kTemperatureQuality{93, 93};
// The fixed part, then "ADD" where the additional data section begins.
inline constexpr std::size_t kFixedPart = 105;
inline constexpr Columns kAdditionalMarker{106, 108};

static_assert(kDateTime.first == kDate.first && kDateTime.last == kTime.last);
static_assert(kTemperature.first == kTemperatureSign.first &&
              kTemperatureDigits.first == kTemperatureSign.last + 1 &&
              kTemperatureDigits.last == kTemperature.last);
static_assert(kAdditionalMarker.first == kFixedPart + 1);

}  // namespace obsimport::isd_layout
