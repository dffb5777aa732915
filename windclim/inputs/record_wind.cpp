/*
 * Sorts a direction code and a speed into one kind of wind hour. The speed stays 0 knots unless
 * the hour is directional, and directionDegrees is written only then.
 */
#include "windclim/inputs/record_wind.h"

#include "wfdist/scan.h"

namespace windclim {

void setRecordWind(WindHour& hour, std::optional<std::int32_t> directionCode,
                   std::optional<std::int32_t> knots) {
  hour.tenDegreeResolution = true;
  hour.speed = Speed{0, 1, SpeedUnit::Knots};
  if (!directionCode || !knots) {
    hour.kind = WindKind::Missing;
  } else if (wfdist::isInconsistentWind(*directionCode, *knots)) {
    hour.kind = WindKind::Inconsistent;
  } else if (*directionCode == 0 && *knots == 0) {
    hour.kind = WindKind::Calm;
  } else if (*directionCode >= 1 && *directionCode <= 36 && *knots > 0) {
    hour.kind = WindKind::Directional;
    // Code 9 becomes 90 degrees, and code 36 becomes 360, not 0.
    hour.directionDegrees = *directionCode * 10;
    hour.speed.count = *knots;
  } else {
    hour.kind = WindKind::Missing;
  }
}

}  // namespace windclim
