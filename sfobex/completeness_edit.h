// The completeness edit: a screen report of every hour of the compressed
// file with a missing ceiling, wind direction, wind speed, temperature or
// opaque cloud cover. It changes nothing and writes no file.
#pragma once

#include <array>
#include <string_view>

#include "recio/runtime.h"
#include "recio/simd.h"
#include "sfobex/card_rules.h"
#include "sfobex/compressed_record.h"

namespace sfobex {

// The messages of the report lines, 28 characters each. The starred opaque
// message marks an hour whose opaque cover the expansion fills (from the
// total cover or the ceiling); the plain one an hour it leaves blank.
inline constexpr std::array<std::string_view, 6> MissingFieldMessages{
    "  CEILING HEIGHT MISSING    ", "  WIND DIRECTION MISSING    ", "  WIND SPEED MISSING        ",
    "  TEMPERATURE MISSING       ", "  OPAQUE CLOUD COVER MISSING", " *OPAQUE CLOUD COVER MISSING",
};

enum MissingField : std::size_t {
  kCeilingMissing = 0,
  kWindDirectionMissing = 1,
  kWindSpeedMissing = 2,
  kTemperatureMissing = 3,
  kOpaqueNotDerivable = 4,
  kOpaqueDerivable = 5,
};

// The report's lines are the reported fields' in their order, the opaque
// cover's two messages last.
static_assert(kReportedFields[kCeilingMissing] == recio::CompressedField::Ceiling &&
              kReportedFields[kWindDirectionMissing] == recio::CompressedField::WindDirection &&
              kReportedFields[kWindSpeedMissing] == recio::CompressedField::WindSpeed &&
              kReportedFields[kTemperatureMissing] == recio::CompressedField::Temperature &&
              kReportedFields[kOpaqueNotDerivable] == recio::CompressedField::OpaqueCover &&
              kOpaqueDerivable == kReportedFields.size());

// The entries of MissingFieldMessages that a record with those fields
// missing reports, in the order of the report: a missing opaque cover is
// starred when the expansion fills it. Returns how many of `entries` were
// filled (0 to 5).
constexpr std::size_t reportedEntries(const MissingFields& m,
                                      std::array<MissingField, 5>& entries) {
  std::size_t n = 0;
  // The opaque cover is the last of the reported fields.
  for (std::size_t i = 0; i + 1 < kReportedFields.size(); ++i)
    if (m[kReportedFields[i]]) entries[n++] = MissingField(i);
  if (m[recio::CompressedField::OpaqueCover]) {
    const bool filled = opaqueCoverFilled(m[recio::CompressedField::TotalCover],
                                          m[recio::CompressedField::Ceiling]);
    entries[n++] = filled ? kOpaqueDerivable : kOpaqueNotDerivable;
  }
  return n;
}

// The entries one record reports; returns how many were filled.
std::size_t missingFieldsOf(const CompressedRecord& record, std::array<MissingField, 5>& entries);

// Reads unit 7 to its end and writes the heading, the report lines and,
// when an hour got the starred message, the closing note on unit 6.
void runCompletenessEdit(recio::Runtime& runtime);
// The same with the records that its fast path takes tested by `kernel`
// (available on this processor); the widest there is above.
void runCompletenessEdit(recio::Runtime& runtime, recio::simd::Kernel kernel);

}  // namespace sfobex
