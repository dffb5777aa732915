// One report as a reader gives it: when it was made, its station, whether
// its type is one that is never used, and its values under the rules.
#pragma once

#include <cstdint>

#include "obsimport/report/civil_time.h"
#include "obsimport/report/rules.h"

namespace obsimport {

struct Report {
  std::int64_t time = 0;  // seconds, see civil_time.h
  CivilTime civil;        // the same time as a calendar date and time
  int station = -1;       // 0-99999; -1 when the source does not tell
  bool typeNotUsed = false;
  HourFields fields;

  // Sets both forms of the time.
  void setTime(const CivilTime& t) {
    civil = t;
    time = secondsOf(t);
  }
};

// What a reader makes of one line (or CSV row).
enum class LineKind { Report, Nothing, Unreadable };

struct LineResult {
  LineKind kind = LineKind::Nothing;
  const char* reason = "";  // why a line cannot be read
};

}  // namespace obsimport
