// One import: every input read in order as one stream, each through the
// reader its first line calls for, the hours chosen and written.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "obsimport/import/summary.h"
#include "obsimport/readers/block_reader.h"
#include "obsimport/readers/generic_csv.h"

namespace obsimport {

struct ImportOptions {
  std::vector<std::string> inputs;
  std::string output;  // empty: standard output
  std::optional<int> station;
  std::optional<int> year;
  bool dropIncompleteWind = false;
  VariableWind variableWind = VariableWind::Drop;
  GenericCsvOptions generic;
  // A plain full-format file is read by several threads, and a common
  // full-format line in one pass (false when WEATHEROBS_GENERAL_PATH is set:
  // one thread reads every input, every line through the general reader).
  bool fastPaths = true;
  ParallelSettings parallel;
};

// Runs the import; the warnings, the summary and a failure's message go to
// `err`. Returns the exit status: 0, or 1 when an input fails or nothing is
// written (the output file is then left as it was).
int runImport(const ImportOptions& options, std::FILE* err, bool progressBar,
              Counts* counts = nullptr);

}  // namespace obsimport
