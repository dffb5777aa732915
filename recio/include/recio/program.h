// The wrapper of a program's run: main() and the in-process run of tests.
#pragma once

#include <functional>
#include <string_view>

#include "recio/runtime.h"

namespace recio {

// Runs a program in process: the body's normal return is the normal end.
// Returns the exit status. Nothing of one run is left for the next.
int runProgram(RunOptions options, const std::function<void(Runtime&)>& body);

// What a program says of itself when asked with --help or --version.
struct ProgramInfo {
  std::string_view name;   // the command, e.g. "wfdist"
  std::string_view usage;  // the text --help prints
};

// The whole of a program's main(). "--help" or "--version" as the only
// argument prints the usage or the version on standard output and exits 0;
// any other argument is a file name for the units. `base` gives the standard
// streams and the stop status; its arguments are replaced by argv's.
int runMain(int argc, char** argv, const ProgramInfo& info, RunOptions base,
            const std::function<void(Runtime&)>& body);
// The same with the default streams and no --help or --version.
int runMain(int argc, char** argv, const std::function<void(Runtime&)>& body);

}  // namespace recio
