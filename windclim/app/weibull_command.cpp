#include "windclim/app/weibull_command.h"

#include <CLI/CLI.hpp>

#include "windclim/app/options.h"

namespace windclim {

void addWeibullOptions(CLI::App&, WeibullOptions&) {}

void checkWeibullOptions(const CLI::App&, RunOptions&) {}

int runWeibull(const RunOptions&, const WindTable&, std::ostream& err) {
  err << "windclim: weibull: not built yet\n";
  return 1;
}

}  // namespace windclim
