// `windclim runway`: runway wind coverage: the share of usable hours whose crosswind stays within
// each limit, per runway and for the system.
#pragma once

#include <ostream>

#include "windclim/tally/wind_table.h"

namespace CLI {
class App;
}

namespace windclim {

struct RunOptions;

// The options of the subcommand alone (the inputs, the shape and the
// selection are the table's).
struct RunwayOptions {};

// Declares the subcommand's own options on it.
void addRunwayOptions(CLI::App& sub, RunwayOptions& options);
// Checks them after the command line is parsed; throws UsageError.
void checkRunwayOptions(const CLI::App& sub, RunOptions& options);
// The answer from the table of the inputs, written on standard output; the exit status.
int runRunway(const RunOptions& options, const WindTable& table, std::ostream& err);

}  // namespace windclim
