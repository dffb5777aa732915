// A run of windclim: the inputs read into one table (the hours of the
// cards and records counted, the tables read back added to them), and the
// table written in the chosen format.
#pragma once

#include <ostream>
#include <string>

#include "windclim/app/options.h"

namespace windclim {

// The table of the inputs, or an exit status with the message on `err`:
// 1 for an input that fails or a table that does not agree, 2 for options
// that a table read back cannot take.
struct TableOutcome {
  std::optional<WindTable> table;
  int status = 0;
};
TableOutcome tableOfInputs(const RunOptions& options, std::ostream& err);

// The table in the output format.
std::string formatted(const WindTable& table, OutputFormat format);

// The whole run: the table written on standard output; the exit status.
int runWindclim(const RunOptions& options, std::ostream& err);

}  // namespace windclim
