// `windclim runway`: runway wind coverage: the share of usable hours whose crosswind stays within
// each limit, per runway and for the system.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "windclim/answers/runway_coverage.h"
#include "windclim/tally/wind_table.h"

namespace CLI {
class App;
}

namespace windclim {

struct RunOptions;

// The options of the subcommand alone (the inputs, the shape and the
// selection are the table's).
struct RunwayOptions {
  // As given: --runway (repeatable), --declination, --crosswind, --format.
  std::vector<std::string> runwayTexts;
  std::string declinationText, crosswindText, formatText;
  // Checked: the true headings and the limits (in knots, or in --units
  // when it is given), and whether to search the best heading.
  RunwayQuestion question;
  std::vector<Speed> limits;
  std::optional<double> declination;
};

// Declares the subcommand's own options on it.
void addRunwayOptions(CLI::App& sub, RunwayOptions& options);
// Checks them after the command line is parsed; throws windrose::UsageError.
void checkRunwayOptions(const CLI::App& sub, RunOptions& options);
// The answer from the table of the inputs, written on standard output; the exit status.
int runRunway(const RunOptions& options, const WindTable& table, std::ostream& err);

}  // namespace windclim
