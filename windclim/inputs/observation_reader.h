// An observation input of any format obsimport reads (ISD full format,
// plain or compressed; GHCNh; ISD-Lite; global-hourly CSV; generic CSV),
// read through obsimport's own line readers and its choice of one report
// per hour (HourSelector), each hour's wind then counted in the source's
// own terms (observation_wind.h).
//
// Lines that cannot be read are no hours: they are counted and warned of
// (ten shown, then a count), like reports for an hour before the latest
// one begun and values of a generic CSV that are not numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "obsimport/readers/format_recognition.h"
#include "obsimport/readers/generic_csv.h"
#include "obsimport/source/line_reader.h"
#include "windclim/tally/tally.h"

namespace windclim {

struct ObservationChoices {
  // --station: names the station of an input whose lines carry none
  // (ISD-Lite, generic CSV: required there; a GHCNh station whose number
  // cannot be read); the tally keeps only its hours.
  std::optional<std::int32_t> station;
  obsimport::GenericCsvOptions generic;  // given() with --time or --date-parts
  // A plain ISD file decoded in blocks by several threads (obsimport's
  // BlockReader) and the common line in one pass, the record of the
  // report never formatted; false when WEATHEROBS_GENERAL_PATH is set: every
  // line through the general reader, one after another.
  bool fastPaths = true;
};

struct ObservationOutcome {
  std::string error;        // "FILE: what"; empty when the input was read
  bool usageError = false;  // the error is the command line's (status 2)
  std::vector<std::string> warnings;
};

// The format of a first line, as obsimport recognises it (Unknown: not an
// observation input).
obsimport::InputFormat observationFormatOf(std::string_view firstLine,
                                           const ObservationChoices& choices);

// Reads the input from its first line `first` on (the line `lines` gave
// last), its hours into the tally. `name` names it in messages.
ObservationOutcome readObservations(obsimport::InputStream& input, obsimport::LineReader& lines,
                                    std::string_view first, obsimport::InputFormat format,
                                    const std::string& name, const ObservationChoices& choices,
                                    Tally& tally);

}  // namespace windclim
