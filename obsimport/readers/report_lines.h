// The loops over an input's lines, one for each kind of input, stated once
// for every program that reads reports: each line (or CSV row) goes
// through its format's reader, and what comes of it to a sink, which
// decides what a report, a line that cannot be read or a value that is not
// a number becomes (obsimport's importer writes records, windclim counts
// winds). A sink has
//
//   void take(const LineResult&, Report&, long line);  // a line read
//   void unreadable(long line, const char* reason);     // not read at all
//   void notANumber(long line, const NotANumber&);      // generic CSV
//   void progress();                                    // after each line
//   void fail(const std::string& why, bool usage);      // the input stops
//
// Each loop starts at the line `lines` gave last (`line`) and returns false
// once the sink was told to fail.
#pragma once

#include <string>
#include <string_view>

#include "obsimport/readers/csv_rows.h"
#include "obsimport/readers/format_recognition.h"
#include "obsimport/readers/generic_csv.h"
#include "obsimport/readers/ghcnh/ghcnh.h"
#include "obsimport/readers/global_hourly.h"
#include "obsimport/source/line_reader.h"
#include "obsimport/source/text.h"

namespace obsimport {

// One report a line, through `read` (ISD full format, ISD-Lite).
template <typename Sink>
bool readReportLines(LineReader& lines, std::string_view line,
                     LineResult (*read)(std::string_view, Report&), Sink& sink) {
  Report report;
  do {
    if (lines.lineTooLong()) {
      sink.unreadable(lines.lineNumber(), "longer than 1 MiB");
    } else {
      sink.take(read(line, report), report, lines.lineNumber());
    }
    sink.progress();
  } while (lines.next(line));
  return true;
}

// GHCNh lines through `reader`. With a `fallback` (a reader for rows whose
// station the run names), a row whose station number cannot be read is read
// by it instead, and so is every row after it; it reads each header line
// the first reader reads, so that it knows the columns when its turn comes.
template <typename Sink>
bool readGhcnhLines(LineReader& lines, std::string_view line, GhcnhReader& reader,
                    GhcnhReader* fallback, Sink& sink) {
  GhcnhReader* current = &reader;
  Report report;
  do {
    const long number = lines.lineNumber();
    if (lines.lineTooLong()) {
      if (!current->headerRead()) {
        sink.fail("the header line is longer than 1 MiB", false);
        return false;
      }
      sink.unreadable(number, "longer than 1 MiB");
    } else {
      if (fallback != nullptr && current == &reader && looksLikeGhcnhHeader(line))
        fallback->readLine(line, report);
      LineResult r = current->readLine(line, report);
      if (!current->failure().empty() && fallback != nullptr && current == &reader) {
        current = fallback;
        r = current->readLine(line, report);
      }
      if (!current->failure().empty()) {
        sink.fail("line " + std::to_string(number) + ": " + current->failure(),
                  current->failureIsUsage());
        return false;
      }
      sink.take(r, report, number);
    }
    sink.progress();
  } while (lines.next(line));
  return true;
}

// Global-hourly or generic CSV rows under their header row (`format`
// tells which; `options` are those of a generic CSV).
template <typename Sink>
bool readCsvLines(LineReader& lines, std::string_view line, InputFormat format,
                  const GenericCsvOptions& options, Sink& sink) {
  const bool generic = format == InputFormat::GenericCsv;
  CsvRows rows(generic ? options.delimiter : ',');
  GlobalHourlyReader globalHourly;
  GenericCsvReader genericReader(options);
  bool header = true;
  const int skip = generic ? options.skipLines : 0;
  Report report;
  const auto row = [&]() -> bool {
    if (rows.rowTooLong()) {
      if (header) {
        sink.fail("the header row is longer than 1 MiB", false);
        return false;
      }
      sink.unreadable(rows.rowStartLine(), "row longer than 1 MiB");
      return true;
    }
    if (header) {
      header = false;
      if (!generic) {
        globalHourly.readHeader(rows);
      } else if (const auto lacking = genericReader.readHeader(rows)) {
        sink.fail("the header row has no column " + *lacking, false);
        return false;
      }
      return true;
    }
    if (!generic) {
      sink.take(globalHourly.readRow(rows, report), report, rows.rowStartLine());
      return true;
    }
    const LineResult r = genericReader.readRow(rows, report);
    for (const NotANumber& n : genericReader.notNumbers()) sink.notANumber(rows.rowStartLine(), n);
    sink.take(r, report, rows.rowStartLine());
    return true;
  };
  do {
    if (skip > 0 && lines.lineNumber() <= skip) continue;
    if (lines.lineTooLong()) {
      if (header) {
        sink.fail("the header row is longer than 1 MiB", false);
        return false;
      }
      sink.unreadable(lines.lineNumber(), "longer than 1 MiB");
      continue;
    }
    // A byte order mark is no part of the first column's name.
    if (lines.lineNumber() == 1) line = withoutByteOrderMark(line);
    if (rows.feed(line, lines.lineNumber()) && !row()) return false;
    sink.progress();
  } while (lines.next(line));
  if (rows.finish() && !row()) return false;
  if (header) {
    sink.fail("no header row", false);
    return false;
  }
  return true;
}

}  // namespace obsimport
