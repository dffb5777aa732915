// The error report of a run, and the guard that names the statement and
// the unit of a failure found below it.
#pragma once

#include <string>
#include <string_view>

#include "recio/errors.h"
#include "records.h"

namespace recio::detail {

// The report's text: "\r\nrun-time error F6501: READ(CON)\r\n- message\r\n".
void appendErrorReport(std::string& text, ErrorCode code, Statement statement,
                       std::string_view name);

// Writes all of the text; false when the descriptor refuses it.
bool writeAll(int fd, std::string_view text);

// The side of a run that reports failures.
class RunFailures {
 public:
  // Writes the report and goes on (a failure while closing the units).
  virtual void report(ErrorCode code, Statement statement, std::string_view name) = 0;
  // Writes the report and ends the run (exit status 1).
  [[noreturn]] void fail(ErrorCode code, Statement statement, std::string_view name) {
    endWithReport(code, statement, name);
    throw RunEnded{1};  // endWithReport has thrown already
  }

 protected:
  ~RunFailures() = default;
  // Throws RunEnded once the report is written and the units are closed.
  virtual void endWithReport(ErrorCode code, Statement statement, std::string_view name) = 0;
};

// Runs the body of a statement; a Failure thrown below it ends the run with
// the report on that statement and unit. Always inlined, so the body stays in
// its statement as a try and catch written there would (the expansion's many
// internal reads and writes depend on it).
template <class Body>
[[gnu::always_inline]] inline decltype(auto) guard(RunFailures& run, Statement statement,
                                                   std::string_view name, Body&& body) {
  try {
    return body();
  } catch (const Failure& f) {
    run.fail(f.code, statement, name);
  }
}

}  // namespace recio::detail
