// Runs a program in process as its command would run: the arguments after
// its name, standard input, the fast paths on or off. Its standard streams
// are files of a scratch folder (or descriptors of the test's own), and the
// run hands back every byte it wrote: standard output, standard error, the
// exit status and the files it was to write.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scratch.h"

namespace testing_support {

// What a run is given.
struct RunSetup {
  std::vector<std::string> arguments;  // the words after the program name
  std::string input;                   // standard input
  bool fastPaths = true;               // false as under WEATHEROBS_GENERAL_PATH=1
  std::vector<std::string> written;    // files read back after the run
  // A descriptor of the test's own (a pipe, a device) in place of the
  // captured standard output or error; -1 captures.
  int output = -1;
  int error = -1;
};

// The host side a program runs on.
struct Streams {
  const std::vector<std::string>& arguments;
  int input;
  int output;
  int error;
  bool fastPaths;
};

struct Captured {
  std::string out;  // empty when the output was the test's own descriptor
  std::string err;  // the same for the error
  int status = -1;
  // Each file of RunSetup::written that is there after the run.
  std::map<std::string, std::string> files;
};

// A program: runs on the streams and returns its exit status.
using Program = std::function<int(const Streams&)>;

inline Captured runOnStreams(const Program& program, const RunSetup& setup) {
  ScratchDir dir;
  writeFile(dir / "stdin", setup.input);
  const int in = ::open((dir / "stdin").c_str(), O_RDONLY);
  const int out = setup.output >= 0
                      ? setup.output
                      : ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = setup.error >= 0
                      ? setup.error
                      : ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Captured c;
  c.status = program(Streams{setup.arguments, in, out, err, setup.fastPaths});
  ::close(in);
  if (setup.output < 0) {
    ::close(out);
    c.out = readFile(dir / "stdout");
  }
  if (setup.error < 0) {
    ::close(err);
    c.err = readFile(dir / "stderr");
  }
  for (const std::string& path : setup.written)
    if (std::filesystem::exists(path)) c.files[path] = readFile(path);
  return c;
}

}  // namespace testing_support
