// One input of a run, by name ("-" for standard input): its kind
// recognised from its first line, its hours handed to the tally as they
// are read, or its table read whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windclim/inputs/input_kind.h"
#include "windclim/inputs/observation_reader.h"
#include "windclim/inputs/tab_file_reader.h"
#include "windclim/tally/tally.h"
#include "windclim/tally/wind_table.h"

namespace windclim {

struct RecordChoices {
  std::optional<std::int32_t> century;  // of the two-digit years
  std::int32_t currentYear = 0;
  // Plain records read straight from their digits (PlainRecordReader), and
  // plain cards counted in bulk from the read buffer (countPlainCards);
  // false when WEATHEROBS_GENERAL_PATH is set.
  bool fastPaths = true;
  ObservationChoices observations;
  // The classes a frequency file's bins are grouped into (--classes), else its bins.
  std::optional<WantedClasses> tabClasses;
};

struct InputResult {
  InputKind kind = InputKind::Cards;
  std::optional<WindTable> table;     // for a table or a frequency file
  std::string error;                  // "FILE:LINE: what", empty when the input was read
  bool usageError = false;            // the error is the command line's (status 2)
  std::vector<std::string> warnings;  // of observations: lines not read, and the like
};

// Reads the input; the hours of cards and records go to the tally that
// `tallyFor` gives (called once, at the first record, with the kind).
InputResult readInput(const std::string& name, const RecordChoices& choices,
                      const std::function<Tally&()>& tallyFor);

}  // namespace windclim
