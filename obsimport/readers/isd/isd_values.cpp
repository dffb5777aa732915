#include "obsimport/readers/isd/isd_values.h"

#include <algorithm>

#include "obsimport/source/text.h"

namespace obsimport {

namespace {

bool isCode(std::string_view text, char code) { return text.size() == 1 && text[0] == code; }

// The tenths of one cover value when it is usable: present, of good
// quality, and a known code (the codes 10 and 99 are not).
std::optional<int> usableOktas(const CoverValue& v) {
  if (v.code.size() != 2 || v.quality.size() != 1) return std::nullopt;
  const int code = usableOktasCode(v.code.data(), v.quality[0]);
  if (code < 0) return std::nullopt;
  return code;
}

std::optional<int> totalCoverOf(const IsdValues& v) {
  if (const auto oktas = usableOktas(v.totalCoverage)) return tenthsFromOktas(*oktas);
  int largest = -1;
  for (const CoverValue& layer : v.layers)
    if (const auto oktas = usableOktas(layer)) largest = std::max(largest, *oktas);
  if (largest < 0) {
    for (const CoverValue& s : v.summations) {
      if (s.code.size() != 1 || s.quality.size() != 1 || isBadQuality(s.quality)) continue;
      if (const auto oktas = oktasFromSummation(digitsValue(s.code))) largest = std::max(largest, *oktas);
    }
  }
  if (largest < 0) return std::nullopt;
  return tenthsFromOktas(largest);
}

}  // namespace


int stationOf(std::string_view usaf, std::string_view wban) {
  const int w = wban.size() == 5 ? digitsValue(wban) : -1;
  if (w >= 0 && w != 99999) return w;
  if (usaf.size() < 5) return -1;
  return digitsValue(usaf.substr(0, 5));
}

bool isTypeNeverUsed(std::string_view reportType) {
  const std::string_view t = trimBlanks(reportType);
  if (t.size() == 3) return t[0] == 'S' && t[1] == 'O' && (t[2] == 'D' || t[2] == 'M');
  return t.size() == 5 && t[0] == 'F' && t[1] == 'M' && t[2] == '-' && t[3] == '1' && t[4] == '6';
}

const char* decodeIsdValues(const IsdValues& v, Report& report) {
  // Each value is read once; digitsValue gives -1 for anything but digits.
  const int degrees = v.direction.size() == 3 ? digitsValue(v.direction) : -1;
  const int speed = v.speed.size() == 4 ? digitsValue(v.speed) : -1;
  const int ceiling = v.ceiling.size() == 5 ? digitsValue(v.ceiling) : -1;
  const int tenths = v.temperature.size() == 5 && (v.temperature[0] == '+' || v.temperature[0] == '-')
                         ? digitsValue(v.temperature.substr(1, 4))
                         : -1;
  if (degrees < 0) return "wind direction is not 3 digits";
  if (speed < 0) return "wind speed is not 4 digits";
  if (ceiling < 0) return "ceiling is not 5 digits";
  if (tenths < 0) return "temperature is not a sign and 4 digits";

  report.typeNotUsed = isTypeNeverUsed(v.reportType);
  report.station = stationOf(v.usaf, v.wban);
  HourFields& f = report.fields;
  f = HourFields{};

  const bool calmType = isCode(v.windType, 'C');
  std::optional<int> knots;
  if (speed != 9999 && !isBadQuality(v.speedQuality)) knots = knotsFrom(Decimal{speed, 1, false}, SpeedUnit::MetresPerSecond);
  // Type V, or direction 999 with a speed: the direction varies (a calm
  // when the speed is 0 knots, nothing when the speed is missing).
  const bool variable = isCode(v.windType, 'V') || degrees == 999;
  if (variable) {
    setVariableWind(f, knots);
  } else {
    std::optional<int> direction;
    const bool noWind = calmType && speed == 9999;  // not observed, not a calm
    if (!isBadQuality(v.directionQuality) && !noWind)
      direction = directionCode(Decimal::whole(degrees));
    setWind(f, direction, knots);
    if (direction) f.source.degrees = degrees;
  }
  // The source's own wind: tenths of m/s, whole degrees.
  if (knots) f.source.speed = Decimal{speed, 1, false};
  f.source.calm = calmType && knots;
  f.source.variable = variable;

  if (ceiling != 99999 && !isBadQuality(v.ceilingQuality))
    f.ceiling = ceiling == 22000 ? Ceiling{Ceiling::Unlimited, 0} : ceilingFrom(Decimal::whole(ceiling), LengthUnit::Metres);

  if (tenths != 9999 && !isBadQuality(v.temperatureQuality))
    f.temperature = fahrenheitFrom(Decimal{v.temperature[0] == '-' ? -tenths : tenths, 1, false}, TemperatureUnit::Celsius);

  f.totalCover = totalCoverOf(v);
  if (const auto oktas = usableOktas(v.opaqueCoverage)) f.opaqueCover = tenthsFromOktas(*oktas);
  return nullptr;
}

}  // namespace obsimport
