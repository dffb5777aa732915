/*
 * Writes a finished answer to stdout and flushes it, as buffered output may fail only at the
 * flush.
 */
#include "windclim/app/standard_output.h"

#include <cstdio>

namespace windclim {

int writeStandardOutput(const std::string& text, const std::string& what, std::ostream& err) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    err << "windclim: standard output: " << what << " could not be written\n";
    return 1;
  }
  return 0;
}

}  // namespace windclim
