// The rules' unit conversions of the ISD values restated in integer
// arithmetic on what a fixed-width field can hold: whole tenths of a metre
// a second, degrees, metres, tenths of a degree C. A test holds each to its
// rule (rules.h) for every one of those values; the full-format readers,
// the global-hourly CSV and GHCNh's usual numbers convert through them.
#pragma once

#include <cstdint>

namespace obsimport {

namespace isd_integers {

inline constexpr int NONE = -1000;  // a value the rule leaves missing

// knots = tenths / 10 / 0.51444, half up: (2n + d) / 2d with n = tenths *
// 100000 and d = 514440
constexpr int knotsOfTenths(int tenths) {
  const int knots = int((std::int64_t(tenths) * 200000 + 514440) / 1028880);
  return knots > 999 ? NONE : knots;
}

constexpr int directionCodeOf(int degrees) {
  if (degrees < 0 || degrees > 360) return NONE;
  const int code = int(unsigned(degrees + 5) / 10u);
  return code == 0 ? 36 : code;
}

// metres * 100 / 3048, half up
constexpr int hundredsOfFeetOf(int metres) {
  const int hundreds = int((std::int64_t(metres) * 200 + 3048) / 6096);
  return hundreds > 999 ? NONE : hundreds;
}

// (9 t + 1600) / 50, half away from zero
constexpr int fahrenheitOfTenths(int tenths) {
  const int n = 9 * tenths + 1600;
  const int f = n < 0 ? -int(unsigned(-2 * n + 50) / 100u) : int(unsigned(2 * n + 50) / 100u);
  return f < -99 || f > 999 ? NONE : f;
}

}  // namespace isd_integers

}  // namespace obsimport
