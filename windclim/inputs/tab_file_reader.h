// A sector-wise observed wind climate file (tab_file_text.h) read back,
// whoever wrote it: numbers separated by blanks or tabs, sector
// frequencies in percent of at most two decimals, per mille of at most one
// decimal (or whole), bin edges in m/s of at most six decimals, at most
// 10000, increasing; a speed factor of 1 and a direction offset of 0.
//
// As a table, the file's counts are relative frequencies (shape.relative):
// the cell of sector s and bin b counts f x p, f the sector's percent in
// hundredths and p the bin's per mille in tenths, 10^8 the whole; the
// classes are the bins (limits at their upper edges, the last class open
// and empty), or the classes asked for when each of their limits is an
// edge. Calm and variable hours are 0 (the file has them in its bins). A
// sector of 0.00 % keeps no counts, whatever its column says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "windclim/output/tab_file_text.h"
#include "windclim/tally/wind_table.h"

namespace windclim {

// Whether the text after the first line starts with the shape of the
// file's lines 2 to 4: three numbers, three numbers the first a whole
// count, then that many numbers.
bool hasTabFileShape(std::string_view afterFirstLine);

// The file, or a message saying what is wrong and where ("line 7: ...").
std::variant<TabFile, std::string> readTabFile(std::string_view text);

// Classes asked for in place of the bins, in their unit.
struct WantedClasses {
  SpeedClasses classes;
  SpeedUnit units = SpeedUnit::MetresPerSecond;
};

// The table of the file (its one source `source`), or a message when a
// class asked for is not made of whole bins.
std::variant<WindTable, std::string> tableOfTabFile(const TabFile& file, const std::string& source,
                                                    const std::optional<WantedClasses>& wanted);

}  // namespace windclim
