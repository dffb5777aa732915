/*
 * Turns a source's wind into a WindHour: the decimal speed becomes an exact fraction, and the kind
 * is then chosen from the calm mark, the speed, the variable mark and the direction, in that
 * order.
 */
#include "windclim/inputs/observation_wind.h"

namespace windclim {
namespace {

SpeedUnit unitOf(obsimport::SpeedUnit unit) {
  switch (unit) {
    case obsimport::SpeedUnit::Knots:
      return SpeedUnit::Knots;
    case obsimport::SpeedUnit::MilesPerHour:
      return SpeedUnit::MilesPerHour;
    case obsimport::SpeedUnit::KilometresPerHour:
      return SpeedUnit::KilometresPerHour;
    case obsimport::SpeedUnit::MetresPerSecond:
      break;
  }
  return SpeedUnit::MetresPerSecond;
}

}  // namespace

Speed speedOf(const obsimport::Decimal& speed, obsimport::SpeedUnit unit) {
  // A usable speed is never negative nor huge (obsimport has it in knots).
  std::int64_t count = speed.mantissa < 0 ? 0 : speed.mantissa;
  int scale = speed.scale;
  bool dropped = false;
  // For 0.0000004 (mantissa 4, scale 7) the 4 is cut off and count falls to 0; the step up then
  // makes it 1/1000000. A speed of 5.0 (50, scale 1) ends as 5/1.
  for (; scale > 6; --scale) {
    dropped = dropped || count % 10 != 0;
    count /= 10;
  }
  if (dropped) ++count;  // up, so that a speed above 0 stays above it
  for (; scale > 0 && count % 10 == 0; --scale) count /= 10;
  std::int64_t per = 1;
  for (int i = 0; i < scale; ++i) per *= 10;
  return Speed{count, per, unitOf(unit)};
}

void setObservedWind(const obsimport::SourceWind& wind, WindHour& hour) {
  hour.tenDegreeResolution = false;
  hour.directionDegrees = 0;
  hour.speed = Speed{};
  if (wind.calm) {
    hour.kind = WindKind::Calm;
    return;
  }
  if (!wind.speed) {
    hour.kind = WindKind::Missing;
    return;
  }
  hour.speed = speedOf(*wind.speed, wind.unit);
  // Tested before the direction, so a speed of 0 is a calm even where the source gives degrees or
  // a variable wind.
  if (hour.speed.count == 0) {
    hour.kind = WindKind::Calm;
  } else if (wind.variable) {
    hour.kind = WindKind::Variable;
  } else if (wind.degrees) {
    hour.kind = WindKind::Directional;
    hour.directionDegrees = *wind.degrees == 0 ? 360 : *wind.degrees;
  } else {
    // The speed set above stays in the hour, unlike in the Missing case without a speed.
    hour.kind = WindKind::Missing;
  }
}

}  // namespace windclim
