// obsimport: hourly surface observations of today's sources into the
// compressed records that sfobex expands.
//
//   obsimport [OPTIONS] INPUT... [-o OUT.CMP]
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "obsimport/app/options.h"
#include "obsimport/import/importer.h"
#include "recio/standard_streams.h"

int main(int argc, char** argv) {
  // Before anything is opened: a file must never get descriptor 0, 1 or 2.
  recio::holdClosedStandardStreams();
  // A file grown past the host's size limit fails its write, with a
  // message, instead of ending the run by a signal.
  ::signal(SIGXFSZ, SIG_IGN);
  try {
    obsimport::CommandLine line = obsimport::readCommandLine(argc, argv);
    if (line.outcome == obsimport::CommandLine::Exit) return line.status;
    if (const char* general = std::getenv("WEATHEROBS_GENERAL_PATH");
        general != nullptr && *general != '\0')
      line.options.fastPaths = false;
    return obsimport::runImport(line.options, stderr, ::isatty(STDERR_FILENO) == 1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "obsimport: %s\n", e.what());
    return 1;
  }
}
