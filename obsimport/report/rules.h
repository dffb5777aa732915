// The unit and rounding rules that turn a source's values into the fields
// of a compressed record, the same for every input format. Every rounding
// is exact: integer arithmetic on the decimal mantissa.
#pragma once

#include <optional>

#include "obsimport/report/decimal.h"

namespace obsimport {

enum class SpeedUnit { MetresPerSecond, Knots, MilesPerHour, KilometresPerHour };
enum class TemperatureUnit { Celsius, Fahrenheit };
enum class LengthUnit { Metres, Feet };
enum class CoverUnit { Oktas, Tenths };

// The ceiling of an hour: missing, unlimited ("---") or a height in hundreds
// of feet (0-999).
struct Ceiling {
  enum Kind { Missing, Unlimited, Height } kind = Missing;
  int hundredsOfFeet = 0;
  bool operator==(const Ceiling&) const = default;
};

// The wind as the source gives it, beside the record's whole knots and
// ten-degree codes, for a reader that judges winds in the source's own unit
// and resolution. Nothing of it is written to a record.
struct SourceWind {
  // The speed exactly as the source gives it, in `unit`: set exactly when
  // the record's speed is (a usable speed).
  std::optional<Decimal> speed;
  SpeedUnit unit = SpeedUnit::MetresPerSecond;
  // Whole degrees 0-360 of a usable direction (0 and 360 both north), not
  // set for a variable one.
  std::optional<int> degrees;
  bool calm = false;  // the source says calm (a calm type or code) and gives a usable speed or none
  bool variable = false;  // the source says the direction varies
  bool operator==(const SourceWind&) const = default;
};

// The values of one hour, as the record carries them; nullopt is missing.
struct HourFields {
  Ceiling ceiling;
  std::optional<int> windDirection;  // tens of degrees, 1-36, 0 for a calm
  std::optional<int> windSpeed;      // knots, 0-999
  std::optional<int> temperature;    // whole degrees Fahrenheit, -99 to 999
  std::optional<int> totalCover;     // tenths, 0-10
  std::optional<int> opaqueCover;    // tenths, 0-10
  SourceWind source;
  // The direction varies: the source says so, and the speed is above calm
  // (so there is no direction). The record has no code for it, so the run's
  // choice decides what is written.
  bool variableWind() const { return source.variable && windSpeed && *windSpeed > 0; }
  bool operator==(const HourFields&) const = default;
};

// Knots rounded half up; nothing for a negative speed or above 999 knots.
std::optional<int> knotsFrom(const Decimal& speed, SpeedUnit unit);

// Tens of degrees, floor((degrees + 5) / 10) with 0 becoming 36; nothing
// outside 0-360.
std::optional<int> directionCode(const Decimal& degrees);

// Whole degrees, rounded half up; nothing outside 0-360.
std::optional<int> wholeDegrees(const Decimal& degrees);

// Whole degrees Fahrenheit rounded half away from zero; nothing below -99 or
// above 999.
std::optional<int> fahrenheitFrom(const Decimal& temperature, TemperatureUnit unit);

// Hundreds of feet rounded half up; missing when negative or above 999.
Ceiling ceilingFrom(const Decimal& height, LengthUnit unit);

// The oktas code 0-9 in tenths; nothing for 10 (partial obscuration), 99 and
// any other code.
std::optional<int> tenthsFromOktas(int code);

// A cloud-cover summation state 0-5 as an oktas code; nothing for 6 and
// anything else.
std::optional<int> oktasFromSummation(int state);

// A cover in the given unit, a whole number, in tenths; nothing when it is
// not one of the unit's values.
std::optional<int> tenthsFrom(const Decimal& cover, CoverUnit unit);

// Sets the wind of an hour: a speed of 0 knots is a calm (direction 0
// whatever the source says); otherwise the direction stands as given.
void setWind(HourFields& fields, std::optional<int> direction, std::optional<int> knots);

// Sets a wind whose direction varies (the source's wind marked variable):
// a calm when the speed is 0 knots, else the speed with no direction.
void setVariableWind(HourFields& fields, std::optional<int> knots);

}  // namespace obsimport
