/*
 * Carries out one import, from opening the output to committing it. The first non-empty line of an
 * input decides its format, the matching loop passes each decoded report to take, and the selector
 * hands back an hour once it is finished, which writeHour then writes. Selector, counts, warnings
 * and progress carry over from one input to the next, so the order of the inputs matters. The
 * output is committed only when every input has been read and at least one hour written; otherwise
 * fail abandons it.
 */
#include "obsimport/importer.h"

#include <sys/stat.h>

#include <cstring>

#include "obsimport/csv_rows.h"
#include "obsimport/fast_isd_line.h"
#include "obsimport/format_recognition.h"
#include "obsimport/ghcnh.h"
#include "obsimport/global_hourly.h"
#include "obsimport/hour_selection.h"
#include "obsimport/input_stream.h"
#include "obsimport/isd_line.h"
#include "obsimport/line_reader.h"
#include "obsimport/parallel_isd_reader.h"
#include "obsimport/progress.h"
#include "obsimport/record_writer.h"

namespace obsimport {

namespace {

// Good for a single call of run, since nothing is reset afterwards. The options are held by
// reference and must outlive the object.
class Import {
 public:
  Import(const ImportOptions& options, std::FILE* err, bool progressBar)
      : options_(options), preparation_{options.station, options.year}, err_(err), warnings_(err),
        progress_(err, totalBytes(options.inputs), progressBar) {}

  // The output is opened before any input, so a target that cannot be written is reported before
  // time is spent on reading.
  int run() {
    if (!output_.open(options_.output)) return fail(output_.error());
    for (const std::string& input : options_.inputs)
      if (!readInput(input)) return fail(failure_, failureStatus_);
    // The selector cannot know that its latest hour is complete until it is told that no more
    // reports follow; without this step the last hour of the stream would be lost.
    if (const Hour* last = selector_.finish()) writeHour(*last);
    progress_.finish();
    warnings_.finish();
    printSummary(err_, counts_, options_.dropIncompleteWind);
    // writeHour does not look at the outcome of a write, so an error during any of them is picked
    // up here, before the commit.
    if (!output_.error().empty()) return fail(output_.error());
    if (counts_.hoursWritten == 0) return fail("nothing written: no hour has a usable report");
    if (!output_.commit()) return fail(output_.error());
    return 0;
  }

  const Counts& counts() const { return counts_; }

 private:
  // Only regular files have a size to count. A path that cannot be examined adds nothing and is no
  // error yet: readInput reports it when it opens the input.
  static std::uint64_t totalBytes(const std::vector<std::string>& inputs) {
    std::uint64_t total = 0;
    for (const std::string& path : inputs) {
      struct stat st {};
      if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += std::uint64_t(st.st_size);
    }
    return total;
  }

  // Status 2 is a usage error: the command line lacks what the input needs.
  int fail(const std::string& message, int status = 1) {
    // After a failure late in run this is the second call of finish.
    progress_.finish();
    output_.abandon();
    std::fprintf(err_, "obsimport: %s\n", message.c_str());
    if (status == 2) std::fputs("Run with --help for more information.\n", err_);
    return status;
  }

  // Returns false in every case, so that a reader can note its reason and give up in one
  // statement; run prints the message later.
  bool inputFailed(const std::string& path, const std::string& why) {
    failure_ = path + ": " + why;
    return false;
  }

  bool readInput(const std::string& path) {
    InputStream stream;
    if (!stream.open(path)) return inputFailed(path, "cannot be opened: " + stream.error());
    LineReader lines(stream);
    std::string_view line;
    bool any = false;
    // The line found here is already taken from the reader. It is therefore handed to the format's
    // loop, which treats it before asking for the next; that is why those loops test at the end.
    while (lines.next(line))
      if (!line.empty()) {
        any = true;
        break;
      }
    // Comes before the test for an empty input, because a stream that breaks at once also yields
    // no lines and would be called empty.
    if (stream.failed()) return inputFailed(path, "cannot be decompressed: " + stream.error());
    if (!any) return inputFailed(path, "holds no lines");
    const InputFormat format = recogniseFormat(line, options_.generic.given());
    if (format == InputFormat::Unknown)
      return inputFailed(path,
                         "not recognised: neither ISD full format, global-hourly CSV nor GHCNh (a generic "
                         "CSV needs --time or --date-parts)");
    path_ = &path;
    bool ok = true;
    std::uint64_t size = 0;
    // The parallel reader works on the descriptor and the size, so it needs an uncompressed
    // regular file. When it does not start, the input is read line by line below.
    if (format == InputFormat::IsdFullFormat && options_.fastPaths && !stream.compressed() &&
        isRegularFile(stream.descriptor(), size)) {
      ParallelIsdReader reader(stream.descriptor(), size, preparation_, options_.parallel);
      if (reader.started()) return readIsd(reader, size);
    }
    if (format == InputFormat::IsdFullFormat) ok = readIsd(stream, lines, line);
    else if (format == InputFormat::Ghcnh) ok = readGhcnh(stream, lines, line);
    else ok = readCsv(stream, lines, line, format);
    if (!ok) return false;
    // To the loops a broken stream looks like the end of the input, so the failure has to be asked
    // for once they are done.
    if (stream.failed()) return inputFailed(path, "cannot be decompressed: " + stream.error());
    return true;
  }

  bool readIsd(InputStream& stream, LineReader& lines, std::string_view line) {
    Report report;
    do {
      if (lines.lineTooLong()) {
        unreadable(lines.lineNumber(), "longer than 1 MiB");
      } else {
        take(options_.fastPaths ? readIsdLineFastFirst(line, report) : readIsdLine(line, report), report,
             lines.lineNumber());
      }
      // The stream counts the bytes of this input only; doneBefore_ adds those of the inputs
      // before it.
      progress_.update(doneBefore_ + stream.bytesTaken());
    } while (lines.next(line));
    doneBefore_ += stream.bytesTaken();
    return true;
  }

  bool readGhcnh(InputStream& stream, LineReader& lines, std::string_view line) {
    GhcnhReader reader(options_.station.has_value());
    Report report;
    do {
      if (lines.lineTooLong()) {
        // Without its header the file cannot be interpreted, so this ends the run, while an
        // overlong data line costs only itself.
        if (!reader.headerRead()) return inputFailed(*path_, "the header line is longer than 1 MiB");
        unreadable(lines.lineNumber(), "longer than 1 MiB");
      } else {
        const LineResult r = reader.readLine(line, report);
        if (!reader.failure().empty()) {
          // Status 2 makes fail add the hint to --help.
          if (reader.failureIsUsage()) failureStatus_ = 2;
          return inputFailed(*path_, "line " + std::to_string(lines.lineNumber()) + ": " + reader.failure());
        }
        take(r, report, lines.lineNumber());
      }
      progress_.update(doneBefore_ + stream.bytesTaken());
    } while (lines.next(line));
    doneBefore_ += stream.bytesTaken();
    return true;
  }

  // The whole file again from its first line, decoded by several threads.
  bool readIsd(ParallelIsdReader& reader, std::uint64_t size) {
    long before = 0;  // lines of the blocks taken
    while (const DecodedBlock* block = reader.next()) {
      for (const DecodedLine& d : block->reports) take(d.report, before + 1 + long(d.line));
      before += long(block->lines);
      // Looked at after the reports, so what was decoded before the read error is still counted.
      if (block->error != 0)
        return inputFailed(*path_, std::string("cannot be decompressed: read failed: ") + std::strerror(block->error));
      progress_.update(doneBefore_ + block->end);
    }
    doneBefore_ += size;
    return true;
  }

  bool readCsv(InputStream& stream, LineReader& lines, std::string_view line, InputFormat format) {
    const char delimiter = format == InputFormat::GenericCsv ? options_.generic.delimiter : ',';
    CsvRows rows(delimiter);
    GlobalHourlyReader globalHourly;
    GenericCsvReader generic(options_.generic);
    bool header = true;
    int skip = format == InputFormat::GenericCsv ? options_.generic.skipLines : 0;
    Report report;
    // Treats one complete row, the first as the header. False ends the input, with the reason
    // already noted.
    const auto row = [&]() -> bool {
      if (rows.rowTooLong()) {
        if (header) return inputFailed(*path_, "the header row is longer than 1 MiB");
        unreadable(rows.rowStartLine(), "row longer than 1 MiB");
        return true;
      }
      if (header) {
        header = false;
        if (format == InputFormat::GenericCsv) {
          const std::string lacking = generic.readHeader(rows);
          if (!lacking.empty()) return inputFailed(*path_, "the header row has no column " + lacking);
        } else {
          globalHourly.readHeader(rows);
        }
        return true;
      }
      const LineResult r = format == InputFormat::GenericCsv ? generic.readRow(rows, report)
                                                             : globalHourly.readRow(rows, report);
      take(r, report, rows.rowStartLine());
      return true;
    };
    do {
      if (skip > 0 && lines.lineNumber() <= skip) continue;
      if (lines.lineTooLong()) {
        if (header) return inputFailed(*path_, "the header row is longer than 1 MiB");
        unreadable(lines.lineNumber(), "longer than 1 MiB");
        continue;
      }
      // A quoted field may run over several lines, so a row is treated only when feed says that it
      // is complete. Warnings then name the line on which it began.
      if (rows.feed(line, lines.lineNumber()) && !row()) return false;
      progress_.update(doneBefore_ + stream.bytesTaken());
    } while (lines.next(line));
    // Delivers a last row that was still pending when the lines ran out.
    if (rows.finish() && !row()) return false;
    doneBefore_ += stream.bytesTaken();
    if (header) return inputFailed(*path_, "no header row");
    return true;
  }

  // Such a line counts as a report read as well, which keeps the subtraction in the summary right.
  void unreadable(long lineNumber, const char* reason) {
    ++counts_.reportsRead;
    ++counts_.unreadable;
    warnings_.unreadable(*path_, lineNumber, reason);
  }

  void take(const LineResult& r, Report& report, long lineNumber) {
    PreparedReport prepared;
    if (prepareReport(r, report, preparation_, prepared)) take(prepared, lineNumber);
  }

  // The line-by-line and the parallel readers meet here. An unreadable report leaves before the
  // count is raised, because unreadable raises it itself.
  void take(const PreparedReport& report, long lineNumber) {
    using Kind = PreparedReport::Kind;
    if (report.kind == Kind::Unreadable) return unreadable(lineNumber, report.reason);
    ++counts_.reportsRead;
    if (report.kind == Kind::TypeNotUsed) {
      ++counts_.typeNotUsed;
      return;
    }
    const Hour* finished = nullptr;
    switch (selector_.offer(report, finished)) {
      case Offer::OutsideYear: ++counts_.outsideYear; break;
      case Offer::OutOfOrder:
        ++counts_.outOfOrder;
        warnings_.outOfOrder(*path_, lineNumber);
        break;
      case Offer::Taken:
      // Neither answer has a counter: a report taken now may still be displaced by a nearer one,
      // and used grows only when its hour is written or dropped.
      case Offer::NotNearest: break;
    }
    // The report that closes an hour belongs to a later one, so the finished hour is dealt with
    // whatever the answer to the offer was.
    if (finished) writeHour(*finished);
  }

  void writeHour(const Hour& hour) {
    // Raised before the hour can be dropped, so the hours used are those written plus those
    // dropped.
    ++counts_.used;
    if (options_.dropIncompleteWind && hour.report.incompleteWind()) {
      ++counts_.droppedIncompleteWind;
      return;
    }
    output_.write(hour.report.record, sizeof hour.report.record);
    ++counts_.hoursWritten;
    counts_.countMissing(hour.report.missing);
  }

  const ImportOptions& options_;
  const Preparation preparation_;
  std::FILE* err_;
  Warnings warnings_;
  HourSelector selector_;
  Progress progress_;
  RecordOutput output_;
  Counts counts_;
  // Points into the inputs of the options, and is set once the format of an input is known.
  const std::string* path_ = nullptr;
  std::string failure_;
  int failureStatus_ = 1;
  std::uint64_t doneBefore_ = 0;
};

}  // namespace

// The counts are handed over after a failed run too; a null pointer means that the caller does not
// want them.
int runImport(const ImportOptions& options, std::FILE* err, bool progressBar, Counts* counts) {
  Import import(options, err, progressBar);
  const int status = import.run();
  if (counts != nullptr) *counts = import.counts();
  return status;
}

}  // namespace obsimport
