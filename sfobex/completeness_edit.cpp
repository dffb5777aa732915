#include "sfobex/completeness_edit.h"

#include <cstring>
#include <utility>

#include "recio/format.h"
#include "recio/write_plan.h"
#include "sfobex/complete_pass.h"
#include "sfobex/crlf_columns.h"
#include "sfobex/plain_record.h"
#include "sfobex/units.h"

namespace sfobex {
namespace {

constexpr recio::Format kHeadingFormat{"(3X,' STN  YR MO DA HR')"};
constexpr recio::Format kReportLineFormat{"(3X,I5.5,1X,4(I2.2,1X),A28)"};
constexpr recio::Format kClosingNoteFormat{
    "(10X,/,' * OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION')"};

// The report line as the write of its six values makes it, laid out from
// its format. Its five integer fields are the record's integer columns,
// each written with all its digits: a plain record's value there is the
// positional value of its w digits, 0 to 10^w - 1, which Iw.w writes as
// those very digits. The message fills its field exactly.
constexpr recio::WritePlan kReportLinePlan = recio::writePlanOf(kReportLineFormat, 6);
constexpr bool reportCopiesIntegerColumns() {
  if (kReportLinePlan.fieldCount != kRecordPlan.integerCount + 1) return false;
  for (std::size_t i = 0; i < kRecordPlan.integerCount; ++i) {
    const auto& r = kRecordPlan.integer(i);
    const auto& w = kReportLinePlan.field(i);
    if (w.kind != recio::ItemKind::Integer || w.width != r.width || w.digits != w.width)
      return false;
  }
  const auto& message = kReportLinePlan.field(kRecordPlan.integerCount);
  if (message.kind != recio::ItemKind::Text) return false;
  for (const std::string_view m : MissingFieldMessages)
    if (m.size() != message.width) return false;
  return true;
}
static_assert(reportCopiesIntegerColumns());
constexpr std::size_t kMessageWidth = kReportLinePlan.field(kRecordPlan.integerCount).width;

template <std::size_t... I>
void copyIntegerColumns(char* line, const char* record, std::index_sequence<I...>) {
  (std::memcpy(line + kReportLinePlan.field(I).offset, record + kRecordPlan.integer(I).offset,
               kRecordPlan.integer(I).width),
   ...);
}

// Reports the buffered records of unit 7 that are plain, each with the lines
// the general read and write give it, through the console's own records;
// stops at the first other record, which the general read takes. The lines
// are delivered in runs, each before anything else reaches the console.
// Apart from reportPlainRecords, so that a read with no lines buffered (every
// read on the general path) does not set up its frame.
[[gnu::noinline]] void reportLines(recio::Runtime& runtime, std::string_view lines,
                                   PassKernel kernel, bool& opaqueNoteDue) {
  const char* p = lines.data();
  const char* const end = p + lines.size();
  PlainReport other;  // a record not of the plain CR LF form
  constexpr std::size_t kLength = kReportLinePlan.length;
  constexpr std::size_t kMessageOffset = kReportLinePlan.field(kRecordPlan.integerCount).offset;
  // Each report line is laid out in place, then filled: nothing of it is
  // read back.
  constexpr std::size_t kRunLines = 128;
  std::array<char, kRunLines * kLength> run;
  std::size_t filled = 0;
  while (p < end) {
    const PassStop stop = passCompleteCrLfRecordsTo(p, end, kernel);
    p = stop.record;
    if (p == end) break;
    const PlainReport* report = &reportOfBlanks(stop.blank);
    const char* next = p + kCrLfRecordBytes;
    if (!stop.plainCrLf) {
      next = missingPlainFields(p, end, other.entries, other.n);
      if (next == nullptr) break;
      report = &other;
    }
    const std::size_t n = report->n;
    if (n > 0) {
      if (filled + n * kLength > run.size()) {
        runtime.writeRecordRun(kConsoleOutput, {run.data(), filled}, kLength);
        filled = 0;
      }
      for (std::size_t i = 0; i < n; ++i) {
        char* const line = run.data() + filled;
        std::memcpy(line, kReportLinePlan.layout.data(), kLength);
        copyIntegerColumns(line, p, std::make_index_sequence<kRecordPlan.integerCount>());
        const MissingField entry = report->entries[i];
        std::memcpy(line + kMessageOffset, MissingFieldMessages[entry].data(), kMessageWidth);
        filled += kLength;
        if (entry == kOpaqueDerivable) opaqueNoteDue = true;
      }
    }
    p = next;
  }
  runtime.writeRecordRun(kConsoleOutput, {run.data(), filled}, kLength);
  runtime.takeBufferedLines(kCompressedUnit, std::size_t(p - lines.data()));
}

void reportPlainRecords(recio::Runtime& runtime, PassKernel kernel, bool& opaqueNoteDue) {
  const std::string_view lines = runtime.bufferedLines(kCompressedUnit);
  if (!lines.empty()) reportLines(runtime, lines, kernel, opaqueNoteDue);
}

}  // namespace

std::size_t missingFieldsOf(const CompressedRecord& record, std::array<MissingField, 5>& entries) {
  using recio::CompressedField;
  MissingFields m;
  m.set(CompressedField::Ceiling, isMissing(record.ceiling));
  m.set(CompressedField::WindDirection, isMissing(record.windDirection));
  m.set(CompressedField::WindSpeed, isMissing(record.windSpeed));
  m.set(CompressedField::Temperature, isMissing(record.temperature));
  m.set(CompressedField::TotalCover, isMissing(record.totalCover));
  m.set(CompressedField::OpaqueCover, isMissing(record.opaqueCover));
  return reportedEntries(m, entries);
}

void runCompletenessEdit(recio::Runtime& runtime) {
  runCompletenessEdit(runtime, recio::simd::bestKernel());
}

void runCompletenessEdit(recio::Runtime& runtime, recio::simd::Kernel kernel) {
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
    reportPlainRecords(runtime, kernel, opaqueNoteDue);
  }
  if (opaqueNoteDue) runtime.formattedWrite(kConsoleOutput, kClosingNoteFormat);
}

}  // namespace sfobex
