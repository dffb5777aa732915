// Calendar dates and times of the reports, as seconds on one count, and
// the hour a time belongs to.
#pragma once

#include <cstdint>

namespace obsimport {

struct CivilTime {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// Whether every part is within its calendar range (year 0-9999, hour 0-23).
bool isValid(const CivilTime& t);

// Seconds since 0000-03-01 of the proleptic Gregorian calendar, of a valid
// time (every reader checks its times with isValid).
std::int64_t secondsOf(const CivilTime& t);

// The hour H nearest to t, as seconds (a multiple of 3600); a time at
// exactly half past belongs to the next hour.
std::int64_t nearestHour(std::int64_t seconds);

CivilTime civilOf(std::int64_t seconds);

}  // namespace obsimport
