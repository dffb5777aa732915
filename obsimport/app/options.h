// The command line of obsimport, read with CLI11.
#pragma once

#include <string>

#include "obsimport/import/importer.h"

namespace obsimport {

struct CommandLine {
  enum Outcome { Run, Exit } outcome = Run;
  int status = 0;  // for Exit: 0 after --help or --version, 2 for a usage error
  ImportOptions options;
};

// Reads the arguments; help, the version and usage errors are written
// (to standard output and standard error) here.
CommandLine readCommandLine(int argc, const char* const* argv);

}  // namespace obsimport
