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

  // "Stop - Program terminated." and exit status 0 (RunOptions::stopStatus).
  [[noreturn]] void stopRun();
  // The normal end: units closed, exit status 0, or the status given by a
  // program that ends on a failure of its own after the records are safe.
  [[noreturn]] void endRun();
  [[noreturn]] void endRun(int status);
  // The error report on standard error, units closed, exit status 1.
  [[noreturn]] void reportError(ErrorCode code, Statement statement, std::string_view unitName);

  struct Impl;

 private:
  friend class RecordWriter;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<RecordWriter::State> writer_;
};

}  // namespace recio

// The program wrapper: every program's main() is runMain.
#include "recio/program.h"
