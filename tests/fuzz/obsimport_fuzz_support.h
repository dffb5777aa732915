// What the obsimport fuzz targets check of every report a reader gives:
// each field within the range its record columns can hold, and the record
// of 28 columns and CR LF made only of the characters the layout allows.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "obsimport/readers/csv_rows.h"
#include "obsimport/report/record.h"
#include "obsimport/report/report.h"

namespace obsimport_fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void checkInRange(const std::optional<int>& v, int low, int high, const char* what) {
  if (v && (*v < low || *v > high)) fail(what);
}

inline void checkReport(const obsimport::Report& r) {
  const obsimport::HourFields& f = r.fields;
  checkInRange(f.windDirection, 0, 36, "wind direction out of range");
  checkInRange(f.windSpeed, 0, 999, "wind speed out of range");
  if (f.windSpeed && *f.windSpeed == 0 && f.windDirection != 0) fail("a calm without direction 00");
  if (f.windDirection && *f.windDirection == 0 && f.windSpeed != 0)
    fail("direction 00 without a calm");
  checkInRange(f.temperature, -99, 999, "temperature out of range");
  checkInRange(f.totalCover, 0, 10, "total cover out of range");
  checkInRange(f.opaqueCover, 0, 10, "opaque cover out of range");
  if (f.ceiling.kind == obsimport::Ceiling::Height &&
      (f.ceiling.hundredsOfFeet < 0 || f.ceiling.hundredsOfFeet > 999))
    fail("ceiling out of range");
  if (r.station < -1 || r.station > 99999) fail("station out of range");
  if (r.station < 0) return;
  char record[obsimport::RECORD_LENGTH + 2];
  obsimport::formatRecord(r.station, r.time / 3600 * 3600, f, record);
  if (record[28] != '\r' || record[29] != '\n') fail("record end");
  for (std::size_t i = 0; i < obsimport::RECORD_LENGTH; ++i)
    if (std::strchr(i < 13 ? "0123456789" : "0123456789 -", record[i]) == nullptr)
      fail("record character");
}

// Feeds the text line by line to the rows; calls `row()` for each row ended.
template <class OnRow>
void feedLines(obsimport::CsvRows& rows, std::string_view text, long& number, OnRow row) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    if (rows.feed(text.substr(0, nl), ++number)) row();
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  if (rows.finish()) row();
}

}  // namespace obsimport_fuzz
