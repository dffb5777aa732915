// The codes of a GHCNh value: its quality code, its measurement code and
// its report type, the sky cover codes, and the station number a row's ids
// give. Each is read from its text as the files write it, in either
// published layout (v1.0.1 writes `C-Calm`, v1.1.0 `C`).
#pragma once

#include <optional>
#include <string_view>

namespace obsimport {

// The source code of a value (`343`): its leading digits; -1 when there are none.
int ghcnhSource(std::string_view source);

// Whether a quality code marks its value suspect or erroneous: the legacy
// codes 2, 3, 6 and 7, 5 (removed) from sources 220-223, 347 and 348, 1
// (field-length overflow) from source 345, and every letter of the quality
// checks of either layout. A blank code, `9-Missing` and the legacy letters
// of an accepted or replaced value (A, I, M, P, R) pass.
bool isFailedGhcnhQuality(std::string_view quality, int source);

// The measurement code's letter (`C-Calm` and `C` are 'C'); 0 when empty.
char ghcnhMeasurementLetter(std::string_view code);

// Reports that are never used: daily and monthly summaries (SOD, SOM) and
// specials (FM-16), as `FM16-SPECI`, `FM16`, `FM-16`, `SOD`, `SOD_...`.
bool isGhcnhTypeNeverUsed(std::string_view reportType);

// A sky cover code, `BKN:07`: its oktas 0-9 and whether the layer is opaque
// (BKN, OVC or VV); nothing for `X:10` (missing), 10 and any other text.
struct GhcnhCover {
  int oktas = 0;
  bool opaque = false;
};
std::optional<GhcnhCover> ghcnhCover(std::string_view code);

// The station number of a row: the WMO number in the name (`[WMO=08521]`),
// else the ID's last five characters when they are digits; -1 when neither.
int ghcnhStation(std::string_view id, std::string_view name);

}  // namespace obsimport
