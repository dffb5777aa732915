// The sector-wise observed wind climate file of flow and yield models:
//   line 1  a title
//   line 2  latitude longitude height
//   line 3  the sector count, the speed factor and the direction offset
//           ("12 1.00 0.00")
//   line 4  the frequency of each sector in percent, two decimals
//   then    one line a speed bin: its upper edge in m/s and, per sector,
//           the frequency of the bin within the sector in per mille, one
//           decimal.
// Numbers are separated by blanks; the columns are aligned for a reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windclim/tally/speed.h"

namespace windclim {

struct TabHeader {
  std::string title;
  // As written: decimals, kept as text so that they are written as given.
  std::string latitude, longitude, height;
};

struct TabFrequencies {
  std::int32_t sectors = 0;
  std::vector<std::int64_t> sectorHundredths;  // percent x 100 by sector
  std::vector<Speed> upperEdges;               // in m/s, increasing
  std::vector<std::int64_t> perMilleTenths;    // bin-major: bin b, sector s at b * sectors + s
};

struct TabFile {
  TabHeader header;
  TabFrequencies frequencies;
};

// The file's text, ending in a line end.
std::string tabFileText(const TabFile& file);

}  // namespace windclim
