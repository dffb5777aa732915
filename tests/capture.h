// Runs a program body in process with its standard streams on files of a
// scratch folder, and hands back every byte it wrote.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "recio/runtime.h"
#include "scratch.h"

namespace testing_support {

struct Captured {
  std::string out;
  std::string err;
  int status = -1;
};

inline Captured runCaptured(const std::function<void(recio::Runtime&)>& body,
                            const std::string& input = "",
                            std::vector<std::string> arguments = {}) {
  ScratchDir dir;
  writeFile(dir / "stdin", input);
  recio::RunOptions options;
  options.arguments = std::move(arguments);
  options.input = ::open((dir / "stdin").c_str(), O_RDONLY);
  options.output = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  options.error = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Captured c;
  const int in = options.input, out = options.output, err = options.error;
  c.status = recio::runProgram(std::move(options), body);
  ::close(in);
  ::close(out);
  ::close(err);
  c.out = readFile(dir / "stdout");
  c.err = readFile(dir / "stderr");
  return c;
}

// The error report block as it stands on standard error.
inline std::string report(const std::string& code, const std::string& where,
                          const std::string& message) {
  return "\r\nrun-time error " + code + ": " + where + ")\r\n- " + message + "\r\n";
}

}  // namespace testing_support
