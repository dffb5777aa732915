// `windclim tab`: the observed wind climate as a sector-wise frequency table file.
#pragma once

#include <ostream>
#include <string>

#include "windclim/tally/wind_table.h"

namespace CLI {
class App;
}

namespace windclim {

struct RunOptions;

// The options of the subcommand alone (the inputs, the shape and the
// selection are the table's).
struct TabOptions {
  // As given (decimals), written on the file's second line.
  std::string latitude, longitude, height;
  std::string title;     // empty: the stations and the period
  std::string binWidth;  // m/s, default 1
  Speed width{1, 1, SpeedUnit::MetresPerSecond};
};

// Declares the subcommand's own options on it.
void addTabOptions(CLI::App& sub, TabOptions& options);
// Checks them after the command line is parsed; throws windrose::UsageError.
void checkTabOptions(const CLI::App& sub, RunOptions& options);
// The answer from the table of the inputs, written on standard output; the exit status.
int runTab(const RunOptions& options, const WindTable& table, std::ostream& err);

}  // namespace windclim
