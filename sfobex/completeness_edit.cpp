#include "sfobex/completeness_edit.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "recio/format.h"
#include "recio/simd.h"
#include "recio/write_plan.h"
#include "sfobex/complete_pass.h"
#include "sfobex/crlf_columns.h"
#include "sfobex/crlf_ranges_avx2.h"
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
constexpr std::size_t kLineLength = kReportLinePlan.length;
constexpr std::size_t kMessageOffset = kReportLinePlan.field(kRecordPlan.integerCount).offset;
constexpr std::size_t kMessageWidth = kReportLinePlan.field(kRecordPlan.integerCount).width;
static_assert(kMessageOffset + kMessageWidth == kLineLength, "the message ends the line");

template <std::size_t... I>
[[gnu::always_inline]] inline void copyIntegerColumns(char* line, const char* record,
                                                      std::index_sequence<I...>) {
  (std::memcpy(line + kReportLinePlan.field(I).offset, record + kRecordPlan.integer(I).offset,
               kRecordPlan.integer(I).width),
   ...);
}

// The columns of a report line before its message, from its record: the
// layout with the integer columns copied in.
struct LineStart {
  void operator()(char* line, const char* record) const {
    std::memcpy(line, kReportLinePlan.layout.data(), kMessageOffset);
    copyIntegerColumns(line, record, std::make_index_sequence<kRecordPlan.integerCount>());
  }
};

// The report lines of the plain records, each laid out in place, and delivered to the console in
// runs of up to kRunLines.
class ReportRun {
 public:
  ReportRun(recio::Runtime& runtime, bool& opaqueNoteDue)
      : runtime_(runtime), opaqueNoteDue_(opaqueNoteDue) {}

  // Reports the record at `record`, where a pass over complete records
  // stopped (`stop`): the start of the next line, or null when the record is
  // not plain, which the general read takes.
  // `start` lays out each line's columns before its message (LineStart);
  // the line is then complete, and nothing of it is read back.
  template <typename Start>
  [[gnu::always_inline]] inline const char* report(const PassStop& stop, const char* end,
                                                   Start start) {
    const char* const record = stop.record;
    const PlainReport* report = &reportOfBlanks(stop.blank);
    const char* next = record + kCrLfRecordBytes;
    if (!stop.plainCrLf) {
      next = missingPlainFields(record, end, other_.entries, other_.n);
      if (next == nullptr) return nullptr;
      report = &other_;
    }
    const std::size_t n = report->n;
    if (n == 0) return next;
    if (filled_ + n * kLength > run_.size()) deliver();
    for (std::size_t i = 0; i < n; ++i) {
      char* const line = run_.data() + filled_;
      start(line, record);
      const MissingField entry = report->entries[i];
      std::memcpy(line + kMessageOffset, MissingFieldMessages[entry].data(), kMessageWidth);
      filled_ += kLength;
      if (entry == kOpaqueDerivable) opaqueNoteDue_ = true;
    }
    return next;
  }

  void deliver() {
    runtime_.writeRecordRun(kConsoleOutput, {run_.data(), filled_}, kLength);
    filled_ = 0;
  }

 private:
  static constexpr std::size_t kLength = kLineLength;
  static constexpr std::size_t kRunLines = 128;

  recio::Runtime& runtime_;
  bool& opaqueNoteDue_;
  PlainReport other_;  // a record not of the plain CR LF form
  std::array<char, kRunLines * kLength> run_;
  std::size_t filled_ = 0;
};

#if WEATHEROBS_WIDE_KERNELS

// The same as LineStart by two shuffles of the record's first sixteen
// columns into the line's first 32 (the message is copied over the rest):
// a column of an integer field takes its record column, any other its
// layout byte.
struct LineShuffle {
  std::array<std::array<std::int8_t, 16>, 2> index{};
  std::array<std::array<char, 16>, 2> layout{};
};
constexpr LineShuffle kLineShuffle = [] {
  static_assert(kMessageOffset <= 32 && 32 <= kLineLength, "the shuffles end in the message");
  LineShuffle s;
  for (std::size_t j = 0; j < 32; ++j) {
    std::int8_t& index = s.index[j / 16][j % 16];
    char& layout = s.layout[j / 16][j % 16];
    index = -128;  // a zero, to take the layout byte
    layout = j < kMessageOffset ? kReportLinePlan.layout[j] : ' ';
    for (std::size_t i = 0; i < kRecordPlan.integerCount; ++i) {
      const auto& w = kReportLinePlan.field(i);
      const auto& r = kRecordPlan.integer(i);
      if (j < w.offset || j >= std::size_t(w.offset) + w.width) continue;
      const std::size_t from = r.offset + (j - w.offset);
      if (from >= 16) throw std::logic_error("an integer column past the sixteenth");
      index = std::int8_t(from);
      layout = 0;
    }
  }
  return s;
}();
struct LineShuffleStart {
  __attribute__((target("avx2"))) void operator()(char* line, const char* record) const {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
    for (std::size_t h = 0; h < 2; ++h) {
      const __m128i index =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLineShuffle.index[h].data()));
      const __m128i layout =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLineShuffle.layout[h].data()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + 16 * h),
                       _mm_or_si128(_mm_shuffle_epi8(x, index), layout));
    }
  }
};

// The AVX2 pass over complete records with the report of the records it
// stops at in the same loop: four records a step, each record of a step that
// does not pass reported in turn from its own compare, while 32 columns of
// the fourth can be read. Returns where it ended: a record that the general
// read takes, the start of a step that a line of other than 30 bytes ends
// early, or one of the last records, for the loop of one pass a stop.
[[gnu::noinline]] __attribute__((target("avx2"))) const char* reportFourAStep(ReportRun& run,
                                                                              const char* p,
                                                                              const char* end) {
  namespace avx2 = crlf_avx2;
  constexpr std::size_t kBytes = kCrLfRecordBytes;
  const avx2::BiasedVectors complete = avx2::vectorsOf(avx2::kComplete);
  while (end - p >= std::ptrdiff_t(3 * kBytes + avx2::kWide)) {
    const avx2::FourRecords f = avx2::compareFour(p, complete);
    if (avx2::allGood(f)) {
      p += 4 * kBytes;
      continue;
    }
    // The records of the step that do not pass, bit i for the record i.
    const unsigned stops = unsigned(!avx2::good(f.g0)) | unsigned(!avx2::good(f.g1)) << 1 |
                           unsigned(!avx2::good(f.g2)) << 2 | unsigned(!avx2::good(f.g3)) << 3;
    const avx2::BiasedVectors plain = avx2::vectorsOf(avx2::kPlain);
    const char* next = p + 4 * kBytes;
    for (unsigned left = stops; left != 0; left &= left - 1) {
      const char* const record = p + unsigned(__builtin_ctz(left)) * kBytes;
      const char* const after = run.report(avx2::stopAt(record, plain), end, LineShuffleStart{});
      if (after == nullptr) return record;
      if (after != record + kBytes) {
        next = after;
        break;
      }
    }
    p = next;
  }
  return p;
}

#endif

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
  ReportRun run(runtime, opaqueNoteDue);
#if WEATHEROBS_WIDE_KERNELS
  if (kernel == PassKernel::Avx2) p = reportFourAStep(run, p, end);
#endif
  while (p < end) {
    const PassStop stop = passCompleteCrLfRecordsTo(p, end, kernel);
    if (stop.record == end) {
      p = end;
      break;
    }
    const char* const next = run.report(stop, end, LineStart{});
    if (next == nullptr) {
      p = stop.record;
      break;
    }
    p = next;
  }
  run.deliver();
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
