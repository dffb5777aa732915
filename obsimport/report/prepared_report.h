// A report made ready for the choice of hours: everything about it that
// does not depend on the other reports is worked out here, once, so that
// the choice itself only compares times and keeps bytes. That is its hour,
// whether that hour is in the year asked for, the record it would be and
// which of its fields are missing.
#pragma once

#include <cstdint>
#include <optional>

#include "obsimport/report/record.h"
#include "obsimport/report/report.h"

namespace obsimport {

// What becomes of an hour whose wind direction varies (--variable-wind):
// the record has no code for it.
enum class VariableWind : std::uint8_t {
  Drop,   // the hour is not written
  Calm,   // written as a calm, direction 00 and speed 000
  Blank,  // written with the speed and a blank direction
};

// What the run asks of every report, whatever its input.
struct Preparation {
  std::optional<int> station;  // --station: the station of every record
  std::optional<int> year;     // --year: only the hours of that year
  VariableWind variableWind = VariableWind::Drop;
  // False for a reader that uses only the hour, the station and the
  // source's wind: the record is not formatted (its bytes are left as they
  // were), and a reader may leave the covers unread.
  bool record = true;
};

// The fields of a record that can be missing, as bits.
enum MissingField : std::uint8_t {
  MISSING_CEILING = 1,
  MISSING_DIRECTION = 2,
  MISSING_SPEED = 4,
  MISSING_TEMPERATURE = 8,
  MISSING_TOTAL_COVER = 16,
  MISSING_OPAQUE_COVER = 32,
  // Not a field: the wind varies (and is written as --variable-wind asks).
  VARIABLE_WIND = 64,
};

std::uint8_t missingFieldsOf(const HourFields& f);

// The wind of an hour as the source gave it, one kind each.
enum class WindKind {
  Directional,    // a direction 1-36 and a speed above calm
  Calm,           // direction 0 and speed 0
  Variable,       // a speed above calm and a direction that varies
  Missing,        // neither direction nor speed
  SpeedOnly,      // a speed above calm, the direction missing
  DirectionOnly,  // a direction, the speed missing
};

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
  std::uint8_t missing = 0;        // MissingField bits of the record as written, and VARIABLE_WIND
  char record[RECORD_LENGTH + 2];  // with CR LF, for kind Report (when Preparation::record)

  // Exactly one of direction and speed is missing in the record.
  bool incompleteWind() const {
    const unsigned bits = missing & (MISSING_DIRECTION | MISSING_SPEED);
    return bits == MISSING_DIRECTION || bits == MISSING_SPEED;
  }

  // The wind as the source gave it, from the bits and the record's
  // direction (00 for a calm), for kind Report.
  WindKind wind() const {
    if (missing & VARIABLE_WIND) return WindKind::Variable;
    switch (missing & (MISSING_DIRECTION | MISSING_SPEED)) {
      case MISSING_DIRECTION | MISSING_SPEED:
        return WindKind::Missing;
      case MISSING_DIRECTION:
        return WindKind::SpeedOnly;
      case MISSING_SPEED:
        return WindKind::DirectionOnly;
    }
    return record[16] == '0' && record[17] == '0' ? WindKind::Calm : WindKind::Directional;
  }
};

// What a reader made of a line, made ready; false when the line holds
// nothing (an empty line).
bool prepareReport(const LineResult& line, Report& report, const Preparation& how,
                   PreparedReport& out);

}  // namespace obsimport
