#include "windclim/app/runway_command.h"

#include <CLI/CLI.hpp>

#include "windclim/app/options.h"

namespace windclim {

void addRunwayOptions(CLI::App&, RunwayOptions&) {}

void checkRunwayOptions(const CLI::App&, RunOptions&) {}

int runRunway(const RunOptions&, const WindTable&, std::ostream& err) {
  err << "windclim: runway: not built yet\n";
  return 1;
}

}  // namespace windclim
