// `windclim stats`: summary statistics: shares, mean and percentile speeds, the resultant wind.
#pragma once

#include <ostream>
#include <string>

#include "windclim/tally/wind_table.h"

namespace CLI {
class App;
}

namespace windclim {

struct RunOptions;
struct StatsAnswer;

// The options of the subcommand alone (the inputs, the shape and the
// selection are the table's).
struct StatsOptions {
  std::string format;  // text, csv or json
};

// Declares the subcommand's own options on it.
void addStatsOptions(CLI::App& sub, StatsOptions& options);
// Checks them after the command line is parsed; throws windrose::UsageError.
void checkStatsOptions(const CLI::App& sub, RunOptions& options);
// The answer from the table of the inputs, written on standard output; the exit status.
int runStats(const RunOptions& options, const WindTable& table, std::ostream& err);

// The answer as text, CSV (one row per panel and sector, then "all",
// "calm", "variable" and "missing") and JSON (schema windclim-stats/1).
std::string statsText(const WindTable& table, const StatsAnswer& answer);
std::string statsCsv(const WindTable& table, const StatsAnswer& answer);
std::string statsJson(const WindTable& table, const StatsAnswer& answer);

}  // namespace windclim
