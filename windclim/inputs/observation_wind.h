// The wind of an observation as windclim counts it, from the wind a reader
// of obsimport keeps in the source's own terms (obsimport::SourceWind):
// the speed exact in the source's unit, the direction in whole degrees.
// A calm is what the source says: a calm type or code, or a speed of
// exactly 0; a speed that obsimport rounds to 0 knots is a wind of the
// lowest class. A variable direction is as obsimport marks it; a wind with
// no usable speed, or a speed with neither direction nor a variable one, is
// missing.
#pragma once

#include "obsimport/report/rules.h"
#include "windclim/tally/wind_hour.h"

namespace windclim {

// The speed as a fraction of its unit, trailing zeros of the decimals
// dropped; a speed with more than six decimals (the finest windclim keeps)
// is rounded up to the sixth, so that no speed above 0 becomes a calm.
Speed speedOf(const obsimport::Decimal& speed, obsimport::SpeedUnit unit);

// Sets the kind, direction and speed of `hour` (direction in whole degrees,
// north 360; never in ten-degree codes).
void setObservedWind(const obsimport::SourceWind& wind, WindHour& hour);

}  // namespace windclim
