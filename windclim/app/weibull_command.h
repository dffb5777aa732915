// `windclim weibull`: Weibull scale and shape per sector and for all sectors.
#pragma once

#include <ostream>
#include <string>

#include "windclim/tally/wind_table.h"

namespace CLI {
class App;
}

namespace windclim {

struct RunOptions;
struct WeibullAnswer;

// The options of the subcommand alone (the inputs, the shape and the
// selection are the table's).
struct WeibullOptions {
  std::string format;  // text, csv or json
};

// Declares the subcommand's own options on it.
void addWeibullOptions(CLI::App& sub, WeibullOptions& options);
// Checks them after the command line is parsed; throws windrose::UsageError.
void checkWeibullOptions(const CLI::App& sub, RunOptions& options);
// The answer from the table of the inputs, written on standard output; the exit status.
int runWeibull(const RunOptions& options, const WindTable& table, std::ostream& err);

// The answer as text, CSV (one row per panel and sector, then "all" and
// "calm") and JSON (schema windclim-weibull/1).
std::string weibullText(const WindTable& table, const WeibullAnswer& answer);
std::string weibullCsv(const WindTable& table, const WeibullAnswer& answer);
std::string weibullJson(const WindTable& table, const WeibullAnswer& answer);

}  // namespace windclim
