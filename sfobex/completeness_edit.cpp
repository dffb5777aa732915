#include "sfobex/completeness_edit.h"

#include "recio/format.h"
#include "sfobex/plain_record.h"
#include "sfobex/units.h"

namespace sfobex {
namespace {

constexpr recio::Format kHeadingFormat{"(3X,' STN  YR MO DA HR')"};
constexpr recio::Format kReportLineFormat{"(3X,I5.5,1X,4(I2.2,1X),A28)"};
constexpr recio::Format kClosingNoteFormat{
    "(10X,/,' * OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION')"};

// Passes over the buffered records of unit 7 that are plain and complete:
// the edit writes nothing for them.
void skipCompleteRecords(recio::Runtime& runtime) {
  const std::string_view lines = runtime.bufferedLines(kCompressedUnit);
  if (lines.empty()) return;
  const char* p = lines.data();
  const char* const end = p + lines.size();
  while (p < end) {
    const char* next = passCompleteRecord(p, end);
    if (next == nullptr) break;
    p = next;
  }
  runtime.takeBufferedLines(kCompressedUnit, std::size_t(p - lines.data()));
}

}  // namespace

std::size_t missingFieldsOf(const CompressedRecord& record, std::array<MissingField, 5>& entries) {
  std::size_t n = 0;
  if (isMissing(record.ceiling)) entries[n++] = kCeilingMissing;
  if (isMissing(record.windDirection)) entries[n++] = kWindDirectionMissing;
  if (isMissing(record.windSpeed)) entries[n++] = kWindSpeedMissing;
  if (isMissing(record.temperature)) entries[n++] = kTemperatureMissing;
  if (isMissing(record.opaqueCover)) {
    const bool derivable = !isMissing(record.ceiling) || !isMissing(record.totalCover);
    entries[n++] = derivable ? kOpaqueDerivable : kOpaqueNotDerivable;
  }
  return n;
}

void runCompletenessEdit(recio::Runtime& runtime) {
  bool opaqueNoteDue = false;
  // The heading comes before the first read, so before any file-name prompt.
  runtime.formattedWrite(kConsoleOutput, kHeadingFormat);
  CompressedRecord record;
  std::array<MissingField, 5> entries{};
  while (readCompressedRecord(runtime, record) == recio::ReadStatus::Ok) {
    const std::size_t n = missingFieldsOf(record, entries);
    for (std::size_t i = 0; i < n; ++i) {
      runtime.formattedWrite(kConsoleOutput, kReportLineFormat, record.station, record.year,
                             record.month, record.day, record.hour,
                             MissingFieldMessages[entries[i]]);
      if (entries[i] == kOpaqueDerivable) opaqueNoteDue = true;
    }
    skipCompleteRecords(runtime);
  }
  if (opaqueNoteDue) runtime.formattedWrite(kConsoleOutput, kClosingNoteFormat);
}

}  // namespace sfobex
