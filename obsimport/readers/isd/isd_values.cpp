#include "obsimport/readers/isd/isd_values.h"

#include <algorithm>

#include "obsimport/source/text.h"

namespace obsimport {

namespace {

// The one character of a code, or none (no code says anything then).
char codeOf(std::string_view text) {
  return text.size() == 1 ? text[0] : '\0';
}

// The usable oktas code of one cover value: present, of good quality, and a
// known code (the codes 10 and 99 are not); -1 otherwise.
int usableOktasCodeOf(const CoverValue& v) {
  return v.code.size() == 2 && v.quality.size() == 1 ? usableOktasCode(v.code.data(), v.quality[0])
                                                     : -1;
}

// The cover groups of the values, as the cover rule asks for them.
struct ValueCovers {
  const IsdValues& v;
  int total() const { return usableOktasCodeOf(v.totalCoverage); }
  int opaque() const { return usableOktasCodeOf(v.opaqueCoverage); }
  int layer(int i) const { return usableOktasCodeOf(v.layers[i]); }
  int summation(int i) const {
    const CoverValue& s = v.summations[i];
    return s.code.size() == 1 && s.quality.size() == 1 ? usableSummationOktas(s.code, s.quality[0])
                                                       : -1;
  }
};

}  // namespace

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
  const int tenths =
      v.temperature.size() == 5 && (v.temperature[0] == '+' || v.temperature[0] == '-')
          ? digitsValue(v.temperature.substr(1, 4))
          : -1;
  if (degrees < 0) return "wind direction is not 3 digits";
  if (speed < 0) return "wind speed is not 4 digits";
  if (ceiling < 0) return "ceiling is not 5 digits";
  if (tenths < 0) return "temperature is not a sign and 4 digits";

  report.typeNotUsed = isTypeNeverUsed(v.reportType);
  report.station = stationOfIds(v.wban.size() == 5 ? digitsValue(v.wban) : -1, [&v] {
    return v.usaf.size() >= 5 ? digitsValue(v.usaf.substr(0, 5)) : -1;
  });
  HourFields& f = report.fields;
  f = HourFields{};
  decodeIsdFixed({degrees, speed, ceiling, v.temperature[0] == '-' ? -tenths : tenths,
                  codeOf(v.directionQuality), codeOf(v.windType), codeOf(v.speedQuality),
                  codeOf(v.ceilingQuality), codeOf(v.temperatureQuality)},
                 f);

  decodeIsdCovers(ValueCovers{v}, f);
  return nullptr;
}

}  // namespace obsimport
