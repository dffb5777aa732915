/*
 * Runs one import: opens and recognises the inputs, reads each through the reader for its format
 * and writes a record for each hour kept. Lines arrive on two paths, in blocks from BlockReader or
 * singly through LineSink, and both meet in take() as a PreparedReport, so counts, warnings and
 * the choice of hours work alike. One HourSelector serves the whole run, so an hour may begin in
 * one input and end in the next. Failures return false or null with the message in failure_,
 * except a failed write, which is thrown to run().
 */
#include "obsimport/import/importer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <memory>

#include "obsimport/hours/hour_selection.h"
#include "obsimport/import/progress.h"
#include "obsimport/output/record_output.h"
#include "obsimport/readers/block_reader.h"
#include "obsimport/readers/csv_rows.h"
#include "obsimport/readers/format_recognition.h"
#include "obsimport/readers/ghcnh/ghcnh.h"
#include "obsimport/readers/global_hourly.h"
#include "obsimport/readers/isd/fast_isd_line.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/readers/isd_lite.h"
#include "obsimport/readers/report_lines.h"
#include "obsimport/report/record.h"
#include "obsimport/source/input_stream.h"
#include "obsimport/source/line_reader.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {

// A block's lines that cannot be read past those it keeps come after the
// last warning shown.
static_assert(BlockReader::UNREADABLE_KEPT >= Warnings::SHOWN);

// The state of a single run: the counts and byte positions are not reset, so run() is meant to be
// called once. The options are held by reference and must outlive the object.
class Import {
 public:
  Import(const ImportOptions& options, std::FILE* err, bool progressBar)
      : options_(options),
        preparation_{options.station, options.year, options.variableWind},
        err_(err, progressBar),
        warnings_(err_),
        progress_(err_, totalBytes(options.inputs)) {}

  int run() {
    if (!output_.open(options_.output)) return fail(output_.error());
    try {
      return importAll();
    } catch (const OutputFailed&) {
      return fail(output_.error());
    }
  }

  const Counts& counts() const { return counts_; }

 private:
  // An input opened and its first line read, which tells its format.
  struct OpenedInput {
    // `lines` reads from `stream` beside it, so the struct lives on the heap and changes hands by
    // pointer; its members stay where they are.
    InputStream stream;
    LineReader lines{stream};
    std::string_view first;
    InputFormat format = InputFormat::Unknown;
  };

  // The output has failed: the run ends at once, with no summary of
  // records that did not reach it.
  struct OutputFailed {};

  int importAll() {
    // Every input is opened and recognised before the first record is
    // written, so that one that cannot be opened, is a directory or is not
    // recognised fails the run with nothing written. A file is closed again
    // and opened anew when its turn comes, so that thousands of inputs are
    // never open at once; standard input or a pipe cannot be read twice and
    // stays open, with its first line, until then.
    std::vector<std::unique_ptr<OpenedInput>> held(options_.inputs.size());
    for (std::size_t i = 0; i < options_.inputs.size(); ++i) {
      std::unique_ptr<OpenedInput> in = openInput(options_.inputs[i]);
      if (!in) return fail(failure_);
      std::uint64_t size = 0;
      // Standard input is held even when redirected from a regular file, because its descriptor
      // has moved on and there is no path to open it by again. An input not held is closed as `in`
      // goes out of scope.
      if (options_.inputs[i] == "-" || !isRegularFile(in->stream.descriptor(), size))
        held[i] = std::move(in);
    }
    for (std::size_t i = 0; i < options_.inputs.size(); ++i) {
      std::unique_ptr<OpenedInput> in =
          held[i] ? std::move(held[i]) : openInput(options_.inputs[i]);
      if (!in || !readInput(*in, options_.inputs[i])) return fail(failure_);
    }
    // No later report ends the last hour, so it is written here, before hoursWritten is tested: an
    // input with a single usable hour would otherwise count as nothing written.
    if (const Hour* last = selector_.finish()) writeHour(*last);
    progress_.finish();
    warnings_.finish();
    // Reports may have been read and every hour still dropped, so the summary comes before the
    // message and shows where they went.
    if (counts_.hoursWritten == 0) {
      printSummary(err_, counts_, options_.dropIncompleteWind, options_.variableWind);
      return fail("nothing written: no hour has a usable report");
    }
    // The summary waits for the commit, so a failed commit is reported without one.
    if (!output_.commit()) return fail(output_.error());
    printSummary(err_, counts_, options_.dropIncompleteWind, options_.variableWind);
    return 0;
  }

  static std::string nameOf(const std::string& path) {
    return path == "-" ? "standard input" : path;
  }

  // Pipes and paths that stat cannot reach add nothing; openInput is where a bad path is reported.
  // The constructor calls this while members are still being built, hence static.
  static std::uint64_t totalBytes(const std::vector<std::string>& inputs) {
    std::uint64_t total = 0;
    for (const std::string& path : inputs) {
      struct stat st {};
      const int got = path == "-" ? ::fstat(STDIN_FILENO, &st) : ::stat(path.c_str(), &st);
      if (got == 0 && S_ISREG(st.st_mode)) total += std::uint64_t(st.st_size);
    }
    return total;
  }

  // The status line is cleared and the output abandoned before the message is printed. Returns the
  // exit status: 2 when usageError_ is set, else 1.
  int fail(const std::string& message) {
    progress_.finish();
    output_.abandon();
    err_.print("obsimport: %s\n", message.c_str());
    // The division rounds down, so a record that went out only in part is not counted. The number
    // is told only for streamed output.
    const std::uint64_t records = output_.bytesWritten() / (RECORD_LENGTH + 2);
    if (output_.streamed() && records > 0)
      err_.print("obsimport: %" PRIu64 " records had been written to %s before the failure\n",
                 records, output_.name().c_str());
    if (usageError_) err_.print("Run with --help for more information.\n");
    return usageError_ ? 2 : 1;
  }

  // Keeps the message for fail() to print at the end of the run. The result is false in every
  // case, so that a caller can store the reason and give up in one statement.
  bool inputFailed(const std::string& path, const std::string& why) {
    failure_ = path + ": " + why;
    return false;
  }

  std::unique_ptr<OpenedInput> openInput(const std::string& path) {
    auto in = std::make_unique<OpenedInput>();
    if (path == "-")
      in->stream.attach(STDIN_FILENO);
    else if (!in->stream.open(path))
      return opening(path, in->stream.error());
    bool any = false;
    // Empty lines at the start are skipped; the first line with text decides the format.
    while (in->lines.next(in->first))
      if (!in->first.empty()) {
        any = true;
        break;
      }
    // A read failure ends the loop just as the end of the input does, so it is tested first;
    // otherwise a damaged file would be reported as holding no lines.
    if (in->stream.failed()) return opening(path, "cannot be decompressed: " + in->stream.error());
    if (!any) return opening(path, "holds no lines");
    in->format = recogniseFormat(in->first, options_.generic.given());
    if (in->format == InputFormat::Unknown)
      return opening(
          path,
          "not recognised: neither ISD full format, global-hourly CSV, ISD-Lite nor GHCNh "
          "(a generic CSV needs --time or --date-parts)");
    if (in->format == InputFormat::IsdLite && !options_.station) {
      usageError_ = true;
      return opening(path, "an ISD-Lite file holds no station number: give --station");
    }
    return in;
  }

  // The counterpart of inputFailed() for openInput, which gives up with a null pointer. It takes
  // the raw path and turns "-" into a readable name.
  std::unique_ptr<OpenedInput> opening(const std::string& path, const std::string& why) {
    inputFailed(nameOf(path), why);
    return nullptr;
  }

  bool readInput(OpenedInput& in, const std::string& path) {
    InputStream& stream = in.stream;
    LineReader& lines = in.lines;
    const std::string_view line = in.first;
    const InputFormat format = in.format;
    name_ = nameOf(path);
    path_ = &name_;
    bool ok = true;
    std::uint64_t size = 0;
    // Standard input is read as a stream, from where it stands.
    const bool blocks = format == InputFormat::IsdFullFormat ||
                        (format == InputFormat::Ghcnh && !lines.lineTooLong());
    // BlockReader is given a descriptor and a size, so this path needs an uncompressed regular
    // file. The other inputs go through the line loops below.
    if (blocks && options_.fastPaths && !stream.compressed() && path != "-" &&
        isRegularFile(stream.descriptor(), size)) {
      // The reader gets a pointer to this, so it is declared first and is destroyed after the
      // reader.
      const GhcnhStart ghcnh{std::string(line), options_.station.has_value()};
      BlockReader reader(stream.descriptor(), size, preparation_, options_.parallel,
                         format == InputFormat::Ghcnh ? &ghcnh : nullptr);
      // If the reader has not started, no report has been taken yet, and the line loops go on from
      // the first line already held.
      if (reader.started()) return readBlocks(reader, size, stream.descriptor());
    }
    LineSink sink{*this, stream};
    if (format == InputFormat::IsdFullFormat) {
      ok = readReportLines(lines, line, options_.fastPaths ? readIsdLineFastFirst : readIsdLine,
                           sink);
    } else if (format == InputFormat::IsdLite) {
      ok = readReportLines(lines, line, readIsdLiteLine, sink);
    } else if (format == InputFormat::Ghcnh) {
      GhcnhReader reader(options_.station.has_value(), options_.fastPaths);
      ok = readGhcnhLines(lines, line, reader, nullptr, sink);
    } else {
      ok = readCsvLines(lines, line, format, options_.generic, sink);
    }
    if (!ok) return false;
    inputDone(stream);
    // To a line loop a failed read can look like the end of the input, so the stream is asked once
    // more before the input counts as complete.
    if (stream.failed()) return inputFailed(*path_, "cannot be decompressed: " + stream.error());
    return true;
  }

  // The whole file again from its first line, decoded by several threads.
  bool readBlocks(BlockReader& reader, std::uint64_t size, int fd) {
    long before = 0;  // lines of the blocks taken
    while (const DecodedBlock* block = reader.next()) {
      for (const DecodedLine& d : block->reports) take(d.report, before + 1 + long(d.line));
      // Unreadable lines beyond those the block keeps come only as a number. They go into the same
      // two counts that unreadable() raises for a single line.
      counts_.reportsRead += block->unreadableNotKept;
      counts_.unreadable += block->unreadableNotKept;
      warnings_.unreadableNotShown(block->unreadableNotKept);
      before += long(block->lines);
      if (block->error != 0)
        return inputFailed(*path_, std::string("cannot be decompressed: read failed: ") +
                                       std::strerror(block->error));
      if (!block->failure.empty()) {
        if (block->failureIsUsage) usageError_ = true;
        return inputFailed(*path_, "line " + std::to_string(before + 1) + ": " + block->failure);
      }
      // The block reader stops here and a single thread reads on from that byte. The totals below
      // are skipped, since readGhcnhFrom keeps its own.
      if (block->goOnAt != DecodedBlock::kNoByte) return readGhcnhFrom(fd, block->goOnAt, before);
      progress_.update(takenBefore_ + block->end, readBefore_ + block->end);
    }
    takenBefore_ += size;
    readBefore_ += size;
    return true;
  }

  // The rest of a GHCNh file, from the header line at byte `at` (after
  // `before` lines), by one thread.
  bool readGhcnhFrom(int fd, std::uint64_t at, long before) {
    if (::lseek(fd, off_t(at), SEEK_SET) < 0)
      return inputFailed(
          *path_, std::string("cannot be decompressed: read failed: ") + std::strerror(errno));
    InputStream stream;
    stream.attach(fd);
    LineReader lines(stream);
    // Line numbers in warnings go on from the blocks already taken instead of starting again at 1.
    lines.countFrom(before);
    // The new stream counts its bytes from where it starts, so the part before `at` goes into the
    // base here and inputDone() adds the rest.
    takenBefore_ += at;
    readBefore_ += at;
    std::string_view line;
    if (lines.next(line)) {
      LineSink sink{*this, stream};
      GhcnhReader reader(options_.station.has_value(), options_.fastPaths);
      if (!readGhcnhLines(lines, line, reader, nullptr, sink)) return false;
    }
    inputDone(stream);
    if (stream.failed()) return inputFailed(*path_, "cannot be decompressed: " + stream.error());
    return true;
  }

  // What the line loops hand on (report_lines.h), for the input on `stream`.
  struct LineSink {
    Import& import;
    const InputStream& stream;
    void take(const LineResult& r, Report& report, long line) { import.take(r, report, line); }
    void unreadable(long line, const char* reason) { import.unreadable(line, reason); }
    void notANumber(long line, const NotANumber& n) {
      import.warnings_.notANumber(*import.path_, line, n.column, n.text);
    }
    void progress() {
      import.progress_.update(import.takenBefore_ + stream.bytesTaken(),
                              import.readBefore_ + stream.bytesRead());
    }
    // Only stores the message and whether it is a usage error; the run ends when readInput returns
    // false.
    void fail(const std::string& why, bool usage) {
      if (usage) import.usageError_ = true;
      import.inputFailed(*import.path_, why);
    }
  };

  // Moves a finished input's bytes into the base, so that progress carries on: with 30 MB done, 5
  // MB into the next input shows as 35 MB.
  void inputDone(const InputStream& stream) {
    takenBefore_ += stream.bytesTaken();
    readBefore_ += stream.bytesRead();
  }

  // An unreadable line also counts as a report read, so the unreadable ones are a part of
  // reportsRead.
  void unreadable(long lineNumber, const char* reason) {
    ++counts_.reportsRead;
    ++counts_.unreadable;
    warnings_.unreadable(*path_, lineNumber, reason);
  }

  void take(const LineResult& r, Report& report, long lineNumber) {
    PreparedReport prepared;
    // A line for which prepareReport returns false is passed over and changes no count.
    if (prepareReport(r, report, preparation_, prepared)) take(prepared, lineNumber);
  }

  void take(const PreparedReport& report, long lineNumber) {
    using Kind = PreparedReport::Kind;
    // Returns before reportsRead is raised below, because unreadable() raises it itself.
    if (report.kind == Kind::Unreadable) return unreadable(lineNumber, report.reason);
    // With a station given in the options, the stations in the lines are not passed on to the
    // warnings.
    if (!options_.station) warnings_.station(*path_, lineNumber, report.station);
    ++counts_.reportsRead;
    if (report.kind == Kind::TypeNotUsed) {
      ++counts_.typeNotUsed;
      return;
    }
    const Hour* finished = nullptr;
    switch (selector_.offer(report, finished)) {
      case Offer::OutsideYear:
        ++counts_.outsideYear;
        break;
      case Offer::OutOfOrder:
        ++counts_.outOfOrder;
        warnings_.outOfOrder(*path_, lineNumber);
        break;
      // Neither case is counted here: `used` goes up once per hour, in writeHour(), when the
      // hour's choice is final.
      case Offer::Taken:
      case Offer::NotNearest:
        break;
    }
    // `finished` points into the selector's own storage, which a later offer overwrites, so the
    // hour is written at once.
    if (finished) writeHour(*finished);
  }

  void writeHour(const Hour& hour) {
    // Counts each chosen report, dropped or not. If 100 are used, 3 dropped for variable wind and
    // 2 for incomplete wind, 95 are written; a report that meets both conditions is counted under
    // the first only.
    ++counts_.used;
    if ((hour.report.missing & VARIABLE_WIND) && options_.variableWind == VariableWind::Drop) {
      ++counts_.droppedVariableWind;
      return;
    }
    if (options_.dropIncompleteWind && hour.report.incompleteWind()) {
      ++counts_.droppedIncompleteWind;
      return;
    }
    // Thrown because this is reached from deep inside the line loops. The counts below follow the
    // write, so a record the output refused is not among them.
    if (!output_.write(hour.report.record, sizeof hour.report.record)) throw OutputFailed{};
    ++counts_.hoursWritten;
    counts_.countMissing(hour.report.missing);
    counts_.countWind(hour.report.wind());
  }

  // The order of these members matters: they are built as declared, and warnings_ and progress_
  // are both handed err_.
  const ImportOptions& options_;
  const Preparation preparation_;
  LinePrinter err_;
  Warnings warnings_;
  HourSelector selector_;
  Progress progress_;
  RecordOutput output_;
  Counts counts_;
  std::string name_;  // of the input read
  // Points to name_ once readInput has set it; the warnings and failures of an input being read
  // take its name from here.
  const std::string* path_ = nullptr;
  std::string failure_;
  std::uint64_t takenBefore_ = 0, readBefore_ = 0;  // of the inputs read
  bool usageError_ = false;                         // the failure is the command line's: status 2
};

}  // namespace

int runImport(const ImportOptions& options, std::FILE* err, bool progressBar, Counts* counts) {
  Import import(options, err, progressBar);
  const int status = import.run();
  // The counts are copied whatever the status, so after a failure they tell how far the run came.
  if (counts != nullptr) *counts = import.counts();
  return status;
}

}  // namespace obsimport
