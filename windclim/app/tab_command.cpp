#include "windclim/app/tab_command.h"

#include <CLI/CLI.hpp>

#include "windclim/app/options.h"

namespace windclim {

void addTabOptions(CLI::App&, TabOptions&) {}

void checkTabOptions(const CLI::App&, RunOptions&) {}

int runTab(const RunOptions&, const WindTable&, std::ostream& err) {
  err << "windclim: tab: not built yet\n";
  return 1;
}

}  // namespace windclim
