// The table of the rose: the tally's direction codes gathered into petals
// (sectors), with counts and relative frequencies per speed class. The
// picture, the CSV and the JSON are all written from it.
//
// A sector is 10 degrees (one direction code) or 30 degrees (three whole
// codes centred on their middle one: the north sector holds 35, 36 and 1).
// A code can be neither split nor grouped evenly around north into other
// counts. Every frequency is a count divided by the observations of the
// window, rounded once, as on wfdist's frequency page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "wfdist/request.h"
#include "wfdist/scan.h"

namespace windrose {

// The sector counts a rose can have.
inline constexpr std::array<std::int32_t, 2> SectorCounts{36, 12};
bool isSectorCount(std::int32_t sectors);

struct Sector {
  std::int32_t bearing = 0;         // its centre, degrees: 10 to 360, north is 360
  std::vector<std::int32_t> codes;  // the direction codes it holds, clockwise
  std::array<std::int32_t, wfdist::kMaxClassCount> counts{};  // classes 1 to N
  std::int32_t total = 0;                                     // the sum of the N counts

  // Its codes as a text, "35 36 1".
  std::string codesText() const;
};

struct SectorTable {
  std::int32_t classCount = 0;
  std::vector<Sector> sectors;  // clockwise, from the first east of north; north last
  // Per class over every row of the tally, code 0 included, as wfdist's
  // totals line: an observation tallied under code 0 stands in no sector.
  std::array<std::int32_t, wfdist::kMaxClassCount> classTotals{};
  std::int32_t calmCount = 0;
  std::int32_t observationCount = 0;

  float frequency(std::int32_t count) const;
  // The longest sector as a frequency (0 for an empty window).
  float longest() const;
};

// The table of a tally in 36 or 12 sectors.
SectorTable sectorTableOf(const wfdist::WindTally& tally, std::int32_t classCount,
                          std::int32_t sectorCount);

}  // namespace windrose
