/*
 * Regroups wfdist's counts by direction code and speed class into equal sectors, the last one
 * centred on north. sectorTableOf gathers the codes around each centre and adds their counts per
 * class, then the sector's total. The observation count it copies is what frequency and longest
 * divide by.
 */
#include "windrose/sectors.h"

#include <algorithm>

#include "wfdist/frequency.h"

namespace windrose {

std::string Sector::codesText() const {
  std::string text;
  for (const std::int32_t code : codes) {
    if (!text.empty()) text += ' ';
    text += std::to_string(code);
  }
  return text;
}

bool isSectorCount(std::int32_t sectors) {
  return std::find(SectorCounts.begin(), SectorCounts.end(), sectors) != SectorCounts.end();
}

float SectorTable::frequency(std::int32_t count) const {
  return wfdist::toFrequency(count, observationCount);
}

float SectorTable::longest() const {
  float longest = 0;
  for (const Sector& s : sectors) longest = std::max(longest, frequency(s.total));
  return longest;
}

SectorTable sectorTableOf(const wfdist::WindTally& tally, std::int32_t classCount,
                          std::int32_t sectorCount) {
  SectorTable table;
  table.classCount = classCount;
  table.calmCount = tally.calmCount;
  table.observationCount = tally.observationCount;
  // The width must be odd: 12 sectors give 3 codes, one on each side of the centre, while an even
  // width would count border codes twice.
  const std::int32_t codesPerSector = 36 / sectorCount;
  const std::int32_t half = codesPerSector / 2;  // codes on each side of the centre code
  for (std::int32_t i = 1; i <= sectorCount; ++i) {
    Sector sector;
    const std::int32_t centre = i * codesPerSector;  // 1..36 or 3, 6, ..., 36
    sector.bearing = centre * 10;
    for (std::int32_t offset = -half; offset <= half; ++offset) {
      // Adding 35 before the remainder wraps past north: centre 36 with offset 1 gives 72 % 36 + 1
      // = 1.
      const std::int32_t code = (centre + offset + 35) % 36 + 1;  // 1 to 36, around north
      sector.codes.push_back(code);
      const auto row = wfdist::directionRowOf(code);
      for (std::int32_t k = 1; k <= classCount; ++k) {
        sector.counts[static_cast<std::size_t>(k - 1)] += tally.jointCounts.at(*row, k);
      }
    }
    for (std::int32_t k = 1; k <= classCount; ++k) {
      sector.total += sector.counts[static_cast<std::size_t>(k - 1)];
    }
    table.sectors.push_back(std::move(sector));
  }
  // Summed from the whole table, not from the sectors, so a row outside them would still count.
  for (std::int32_t row = 1; row <= static_cast<std::int32_t>(wfdist::kDirectionRows); ++row) {
    for (std::int32_t k = 1; k <= classCount; ++k) {
      table.classTotals[static_cast<std::size_t>(k - 1)] += tally.jointCounts.at(row, k);
    }
  }
  return table;
}

}  // namespace windrose
