// The compressed record of an hour: 28 columns (station, date and hour,
// ceiling, wind direction and speed, temperature, total and opaque cover; a
// missing field is blanks), the columns those of the record layer's layout,
// recio/compressed_layout.h, followed by CR LF.
#pragma once

#include <cstdint>

#include "obsimport/report/civil_time.h"
#include "obsimport/report/rules.h"
#include "recio/compressed_layout.h"

namespace obsimport {

inline constexpr std::size_t RECORD_LENGTH = recio::kCompressedRecordLength;

// The record's 28 characters followed by CR LF, for the hour beginning at
// `hourStart` (seconds) or at the calendar time `hour`.
void formatRecord(int station, std::int64_t hourStart, const HourFields& fields,
                  char out[RECORD_LENGTH + 2]);
void formatRecord(int station, const CivilTime& hour, const HourFields& fields,
                  char out[RECORD_LENGTH + 2]);

}  // namespace obsimport
