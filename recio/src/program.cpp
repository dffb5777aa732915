#include "recio/program.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "error_report.h"
#include "recio/standard_streams.h"

namespace recio {

using detail::writeAll;

int runProgram(RunOptions options, const std::function<void(Runtime&)>& body) {
  Runtime rt(std::move(options));
  try {
    body(rt);
    rt.endRun();
  } catch (const RunEnded& e) {
    return e.status;
  }
}

namespace {

// "--help" or "--version": the text on standard output, exit status 0.
int describe(const ProgramInfo& info, std::string_view asked) {
  std::string text;
  if (asked == "--help") {
    text = info.usage;
  } else {
    text = info.name;
    text += " " WEATHEROBS_VERSION "\n";
  }
  if (writeAll(1, text)) return 0;
  const std::string failure =
      std::string(info.name) + ": standard output: " + std::strerror(errno) + "\n";
  (void)writeAll(2, failure);
  return 1;
}

}  // namespace

int runMain(int argc, char** argv, const ProgramInfo& info, RunOptions base,
            const std::function<void(Runtime&)>& body) {
  holdClosedStandardStreams();
  // A file grown past the host's size limit fails its write (F6422, with
  // every byte before it kept) instead of ending the run by a signal. A
  // reader of standard output that goes away still ends the run quietly,
  // as the host's commands do.
  ::signal(SIGXFSZ, SIG_IGN);
  if (!info.name.empty() && argc == 2) {
    const std::string_view only = argv[1];
    if (only == "--help" || only == "--version") return describe(info, only);
  }
  RunOptions options = std::move(base);
  options.arguments.clear();
  for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  if (const char* general = std::getenv("WEATHEROBS_GENERAL_PATH"); general && *general) {
    options.fastPaths = false;
  }
  try {
    return runProgram(std::move(options), body);
  } catch (const std::bad_alloc&) {
    (void)writeAll(2, "\r\nout of memory\r\n");
    return 1;
  }
}

int runMain(int argc, char** argv, const std::function<void(Runtime&)>& body) {
  return runMain(argc, argv, ProgramInfo{}, RunOptions{}, body);
}

}  // namespace recio
