#include "windclim/app/stats_command.h"

#include <CLI/CLI.hpp>

#include "windclim/app/options.h"

namespace windclim {

void addStatsOptions(CLI::App&, StatsOptions&) {}

void checkStatsOptions(const CLI::App&, RunOptions&) {}

int runStats(const RunOptions&, const WindTable&, std::ostream& err) {
  err << "windclim: stats: not built yet\n";
  return 1;
}

}  // namespace windclim
