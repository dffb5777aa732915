// An import run in process through the test harness: its warnings, summary
// and failures are the run's standard error, and the run's fast paths
// (RunSetup::fastPaths) stand for the options'. The records go where the
// options say: give `output`, as an empty one is the test's own standard
// output.
#pragma once

#include <unistd.h>

#include <cstdio>

#include "in_process_run.h"
#include "obsimport/importer.h"
#include "obsimport/summary.h"

namespace obsimport {

inline testing_support::Captured runImportCaptured(ImportOptions options,
                                                   const testing_support::RunSetup& setup,
                                                   Counts* counts = nullptr) {
  return testing_support::runOnStreams(
      [&](const testing_support::Streams& s) {
        options.fastPaths = s.fastPaths;
        std::FILE* err = ::fdopen(::dup(s.error), "w");
        const int status = runImport(options, err, false, counts);
        std::fclose(err);
        return status;
      },
      setup);
}

}  // namespace obsimport
