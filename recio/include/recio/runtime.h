// A run of a program of ours: its units, its console, and the way it ends.
//
// A program is a function of a Runtime. It writes and reads numbered units
// under formats; unit 5 is standard input and unit 6 standard output (the
// console), any other unit is bound to a file or device on its first use,
// named by the next command-line argument or at a prompt. Errors do not
// return: every failure writes its report, closes the units and throws
// RunEnded, which runMain (or runProgram, in process) turns into the exit
// status.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recio/errors.h"
#include "recio/format.h"
#include "recio/values.h"

namespace recio {

enum class ReadStatus { Ok, EndOfFile };

// The host side of a run: the three standard streams and the arguments that
// follow the program name.
struct RunOptions {
  std::vector<std::string> arguments;
  int input = 0;
  int output = 1;
  int error = 2;
  // The exit status of stopRun. A program whose only stops are its error
  // pages (its normal end is endRun) may want them to fail.
  int stopStatus = 0;
  // Whether the programs' fast paths may take records in bulk. Off, every
  // record goes through the general walks (WEATHEROBS_GENERAL_PATH=1 in the
  // environment of a program turns them off).
  bool fastPaths = true;
};

class Runtime;

// A write produced piecewise: the values put one by one still form one
// sequence and one walk of the format. finish() ends the last record. One
// write is in progress at a time; its state belongs to the run and is reused
// from write to write.
class RecordWriter {
 public:
  void put(const Value& v);
  void finish();

 private:
  friend class Runtime;
  struct State;
  explicit RecordWriter(State* s) : state_(s) {}
  State* state_;
};

class Runtime {
 public:
  explicit Runtime(RunOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Writes the values under the format as one or more records on the unit.
  template <class... V>
  void formattedWrite(int unit, const Format& format, const V&... values) {
    const std::array<Value, sizeof...(V)> all{Value(values)...};
    writeValues(unit, format, all);
  }
  void writeValues(int unit, const Format& format, std::span<const Value> values);
  RecordWriter beginWrite(int unit, const Format& format);

  // Reads one record (more when the format asks) into the targets. With
  // endAllowed true the end of the input returns EndOfFile and changes no
  // target; with endAllowed false it ends the run (F6501).
  template <class... T>
  ReadStatus formattedRead(int unit, const Format& format, bool endAllowed, T&&... targets) {
    std::array<Target, sizeof...(T)> all{Target(targets)...};
    return readTargets(unit, format, endAllowed, all);
  }
  ReadStatus readTargets(int unit, const Format& format, bool endAllowed,
                         std::span<Target> targets);

  // The same walks with a text variable as the one record.
  template <class... V>
  void internalWrite(std::span<char> target, const Format& format, const V&... values) {
    const std::array<Value, sizeof...(V)> all{Value(values)...};
    internalWriteValues(target, format, all);
  }
  void internalWriteValues(std::span<char> target, const Format& format,
                           std::span<const Value> values);
  template <class... T>
  void internalRead(std::string_view source, const Format& format, T&&... targets) {
    std::array<Target, sizeof...(T)> all{Target(targets)...};
    internalReadTargets(source, format, all);
  }
  void internalReadTargets(std::string_view source, const Format& format,
                           std::span<Target> targets);

  // Records in bulk, for a unit already bound to a regular file: a fast path
  // takes whole lines and writes whole records itself, and hands every other
  // record to the general read and write. Any other unit (the console, a
  // pipe, a device, the console output under a file name) has none of this,
  // nor has any unit when the run's fast paths are off.
  //
  // Whether the unit takes records in bulk.
  bool bulkRecords(int unit);
  // The complete lines buffered for the unit's next reads, the last ended by
  // LF; empty when there are none (a general read then fetches more).
  std::string_view bufferedLines(int unit);
  // The first `bytes` of those lines have been taken as records. When none
  // were, the next few records are left to the general read.
  void takeBufferedLines(int unit, std::size_t bytes);
  // The free part of the unit's write buffer; empty when it has none.
  std::span<char> recordRoom(int unit);
  // `bytes` of whole records, CR LF included, put at the start of the room.
  void commitRecordBytes(int unit, std::size_t bytes);
  // Whole records as the file holds them, appended as written records are.
  void writeRecordBytes(int unit, std::string_view bytes);
  // One record composed by a program's own encoder, delivered as a write
  // delivers the record it composes: to any unit, the console included,
  // through the same records (carriage control and all) with the same error
  // naming. Only the very record the write of the same values would make
  // may come here.
  void writeRecord(int unit, std::string_view record);
  // A run of records of `length` bytes each, one after another, composed as
  // writeRecord's are: delivered as that many writeRecord calls deliver
  // them, the console's own collected in its buffer in one pass.
  void writeRecordRun(int unit, std::string_view records, std::size_t length);

  // "Stop - Program terminated." and exit status 0 (RunOptions::stopStatus).
  [[noreturn]] void stopRun();
  // The normal end: units closed, exit status 0, or the status given by a
  // program that ends on a failure of its own after the records are safe.
  [[noreturn]] void endRun();
  [[noreturn]] void endRun(int status);

  struct Impl;

 private:
  friend class RecordWriter;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<RecordWriter::State> writer_;
};

}  // namespace recio

// The program wrapper: every program's main() is runMain.
#include "recio/program.h"
