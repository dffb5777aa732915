// The command line of windrose: GNU-style long options, parsed by CLI11,
// and at most one card file. The request stays on standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "windrose/legend.h"
#include "windrose/scan.h"
#include "windrose/units.h"

namespace windrose {

enum class OutputFormat { Svg, Csv, Json };

struct RoseOptions {
  ScanChoices scan;
  std::int32_t sectors = 36;
  SpeedUnit unit = MetresPerSecond;
  OutputFormat format = OutputFormat::Svg;
  PanelScale scale = PanelScale::Own;
  std::optional<std::int32_t> century;
  std::optional<std::string> cardFile;
};

struct CommandLine {
  RoseOptions options;
  // Set when the run ends here: 0 after --help or --version, 2 after a
  // usage error (its message written on `err`).
  std::optional<int> exitStatus;
};

// Parses the arguments after the program name. --help and --version are
// written on `out`, a usage error on `err`.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err);

}  // namespace windrose
