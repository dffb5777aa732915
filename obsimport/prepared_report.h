// A report made ready for the choice of hours: everything about it that
// does not depend on the other reports is worked out here, once, so that
// the choice itself only compares times and keeps bytes. That is its hour,
// whether that hour is in the year asked for, the record it would be and
// which of its fields are missing.
#pragma once

#include <cstdint>
#include <optional>

#include "obsimport/record_writer.h"
#include "obsimport/report.h"

namespace obsimport {

// What the run asks of every report, whatever its input.
struct Preparation {
  std::optional<int> station;  // --station: the station of every record
  std::optional<int> year;     // --year: only the hours of that year
};

// The fields of a record that can be missing, as bits.
enum MissingField : std::uint8_t {
  MISSING_CEILING = 1,
  MISSING_DIRECTION = 2,
  MISSING_SPEED = 4,
  MISSING_TEMPERATURE = 8,
  MISSING_TOTAL_COVER = 16,
  MISSING_OPAQUE_COVER = 32,
};

std::uint8_t missingFieldsOf(const HourFields& f);

struct PreparedReport {
  enum class Kind : std::uint8_t {
    Report,       // one to offer for its hour
    TypeNotUsed,  // of a type that is never used
    OutsideYear,  // its hour is not in the year asked for
    Unreadable,   // the line cannot be read, for `reason`
  };
  std::int64_t time = 0;  // seconds, see civil_time.h
  std::int64_t hour = 0;  // the hour it belongs to
  const char* reason = "";
  std::int32_t station = -1;  // of the record, for every kind but Unreadable
  Kind kind = Kind::Report;
  std::uint8_t missing = 0;  // MissingField bits
  char record[RECORD_LENGTH + 2];  // with CR LF, for kind Report

  // Exactly one of direction and speed is missing.
  bool incompleteWind() const {
    const unsigned wind = missing & (MISSING_DIRECTION | MISSING_SPEED);
    return wind == MISSING_DIRECTION || wind == MISSING_SPEED;
  }
};

// What a reader made of a line, made ready; false when the line holds
// nothing (an empty line).
bool prepareReport(const LineResult& line, Report& report, const Preparation& how, PreparedReport& out);

}  // namespace obsimport
