/*
 * Turns calendar times into one count of seconds and back, and rounds such a count to its hour.
 * Both directions work in 400-year blocks of 146097 days with the year starting in March, which
 * puts the leap day last and keeps the month arithmetic regular. secondsOf checks nothing itself,
 * so a time has to pass isValid first.
 */
#include "obsimport/report/civil_time.h"

namespace obsimport {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  // Division truncates towards zero, so a negative inexact quotient is lowered by one: second -1
  // falls on day -1, not day 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 0000-03-01 of a valid date, the civil-date algorithm of a
// shifted year that starts in March. The year is counted from 400 years
// earlier, so that no count is negative and every division by a constant
// is a multiplication.
std::int64_t daysOf(int year, int month, int day) {
  const unsigned y = unsigned(year) + 400u - (month <= 2 ? 1u : 0u);
  const unsigned era = y / 400u, yoe = y % 400u;
  const unsigned doy =
      (153u * unsigned(month + (month > 2 ? -3 : 9)) + 2u) / 5u + unsigned(day) - 1u;
  const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
  // Taking one era off undoes the 400 years added above; 0000-01-01 comes out as day -60.
  return (std::int64_t(era) - 1) * 146097 + std::int64_t(doe);
}

}  // namespace

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The month is tested before the day because daysInMonth indexes its table with it unchecked.
bool isValid(const CivilTime& t) {
  return t.year >= 0 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::int64_t secondsOf(const CivilTime& t) {
  return daysOf(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::int64_t nearestHour(std::int64_t seconds) {
  return floorDiv(seconds + 1800, 3600) * 3600;
}

CivilTime civilOf(std::int64_t seconds) {
  const std::int64_t days = floorDiv(seconds, 86400);
  const std::int64_t rest = seconds - days * 86400;
  const std::int64_t era = floorDiv(days, 146097);
  const std::int64_t doe = days - era * 146097;
  // Takes out the leap days before dividing; the last term keeps day 146096, the closing 29
  // February, in year 399 instead of 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = int(doy - (153 * mp + 2) / 5 + 1);
  t.month = int(mp < 10 ? mp + 3 : mp - 9);
  t.year = int(era * 400 + yoe + (t.month <= 2 ? 1 : 0));
  t.hour = int(rest / 3600);
  t.minute = int(rest % 3600 / 60);
  t.second = int(rest % 60);
  return t;
}

}  // namespace obsimport
