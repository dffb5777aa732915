// `windclim weibull`: Weibull scale and shape per sector and for all sectors.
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
struct WeibullOptions {};

// Declares the subcommand's own options on it.
void addWeibullOptions(CLI::App& sub, WeibullOptions& options);
// Checks them after the command line is parsed; throws UsageError.
void checkWeibullOptions(const CLI::App& sub, RunOptions& options);
// The answer from the table of the inputs, written on standard output; the exit status.
int runWeibull(const RunOptions& options, const WindTable& table, std::ostream& err);

}  // namespace windclim
