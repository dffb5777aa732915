// The command line of windclim: a subcommand (table, merge, rose, runway, tab,
// weibull, stats) and GNU-style
// long options, parsed by CLI11.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "obsimport/readers/generic_csv.h"
#include "windclim/app/runway_command.h"
#include "windclim/app/stats_command.h"
#include "windclim/app/tab_command.h"
#include "windclim/app/weibull_command.h"
#include "windclim/rose/picture_format.h"
#include "windclim/tally/wind_table.h"
#include "windrose/legend.h"

namespace windclim {

enum class Subcommand { Table, Merge, Rose, Runway, Tab, Weibull, Stats };
enum class OutputFormat { Text, Csv, Json };

struct RunOptions {
  Subcommand subcommand = Subcommand::Table;
  TableShape shape;
  TableSelection selection;
  OutputFormat format = OutputFormat::Text;
  std::optional<std::int32_t> century;
  std::vector<std::string> inputs;
  // The columns of a generic CSV, as obsimport names them (its station is
  // --station's).
  obsimport::GenericCsvOptions generic;
  // rose: the picture's format, the file it goes to (standard output when
  // empty) and the scales of its panels.
  PictureFormat picture = PictureFormat::Svg;
  std::string output;
  windrose::PanelScale scale = windrose::PanelScale::Own;
  // The answers' own options.
  RunwayOptions runway;
  TabOptions tab;
  WeibullOptions weibull;
  StatsOptions stats;
  // The count keeps each panel's sample of exact winds (the answers that
  // need each hour's own wind).
  bool keepSample = false;
  // Options that make a table's shape or choose its hours were given (a
  // table read back keeps its own, and they must agree with it).
  std::vector<std::string> shapeOptions, selectionOptions;
};

struct CommandLine {
  RunOptions options;
  // Set when the run ends here: 0 after --help or --version, 2 after a
  // usage error (its message written on `err`).
  std::optional<int> exitStatus;
};

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err);

}  // namespace windclim
