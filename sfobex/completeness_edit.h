// The completeness edit: a screen report of every hour of the compressed
// file with a missing ceiling, wind direction, wind speed, temperature or
// opaque cloud cover. It changes nothing and writes no file.
#pragma once

#include <array>
#include <string_view>

#include "recio/runtime.h"
#include "sfobex/compressed_record.h"

namespace sfobex {

// The messages of the report lines, 28 characters each. The starred opaque
// message marks an hour whose opaque cover the expansion fills (from the
// total cover or the ceiling); the plain one an hour it leaves blank.
inline constexpr std::array<std::string_view, 6> MissingFieldMessages{
    "  CEILING HEIGHT MISSING    ",
    "  WIND DIRECTION MISSING    ",
    "  WIND SPEED MISSING        ",
    "  TEMPERATURE MISSING       ",
    "  OPAQUE CLOUD COVER MISSING",
    " *OPAQUE CLOUD COVER MISSING",
};

enum MissingField : std::size_t {
  kCeilingMissing = 0,
  kWindDirectionMissing = 1,
  kWindSpeedMissing = 2,
  kTemperatureMissing = 3,
  kOpaqueNotDerivable = 4,
  kOpaqueDerivable = 5,
};

// Which fields of one record are missing.
struct MissingFields {
  bool ceiling, windDirection, windSpeed, temperature, totalCover, opaqueCover;
};

// The entries of MissingFieldMessages that a record with those fields
// missing reports, in the order of the report: the opaque cover is
// derivable from a ceiling or a total cover. Returns how many of `entries`
// were filled (0 to 5).
inline std::size_t reportedEntries(const MissingFields& m, std::array<MissingField, 5>& entries) {
  std::size_t n = 0;
  if (m.ceiling) entries[n++] = kCeilingMissing;
  if (m.windDirection) entries[n++] = kWindDirectionMissing;
  if (m.windSpeed) entries[n++] = kWindSpeedMissing;
  if (m.temperature) entries[n++] = kTemperatureMissing;
  if (m.opaqueCover) entries[n++] = !m.ceiling || !m.totalCover ? kOpaqueDerivable : kOpaqueNotDerivable;
  return n;
}

// The entries one record reports; returns how many were filled.
std::size_t missingFieldsOf(const CompressedRecord& record, std::array<MissingField, 5>& entries);

// Reads unit 7 to its end and writes the heading, the report lines and,
// when an hour got the starred message, the closing note on unit 6.
void runCompletenessEdit(recio::Runtime& runtime);

}  // namespace sfobex
