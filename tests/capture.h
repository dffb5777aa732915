// Runs a body of the record layer's Runtime in process, as runMain runs a
// program, through the harness of in_process_run.h.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "in_process_run.h"
#include "recio/runtime.h"

namespace testing_support {

// A program of the record layer: a body of a Runtime, as runMain runs it.
inline Captured runCaptured(const std::function<void(recio::Runtime&)>& body,
                            const RunSetup& setup) {
  return runOnStreams(
      [&](const Streams& s) {
        recio::RunOptions options;
        options.arguments = s.arguments;
        options.input = s.input;
        options.output = s.output;
        options.error = s.error;
        options.fastPaths = s.fastPaths;
        return recio::runProgram(std::move(options), body);
      },
      setup);
}

inline Captured runCaptured(const std::function<void(recio::Runtime&)>& body,
                            const std::string& input = "",
                            std::vector<std::string> arguments = {}) {
  RunSetup setup;
  setup.input = input;
  setup.arguments = std::move(arguments);
  return runCaptured(body, setup);
}

// The error report block as it stands on standard error.
inline std::string report(const std::string& code, const std::string& where,
                          const std::string& message) {
  return "\r\nrun-time error " + code + ": " + where + ")\r\n- " + message + "\r\n";
}

}  // namespace testing_support
