/*
 * Writes the header line, then for each panel its sector and class rows followed by four rows for
 * the hours outside the sectors. The percentages of a panel share one denominator, its usable
 * eighths.
 */
#include "windclim/output/table_csv.h"

#include "windclim/output/table_text.h"

namespace windclim {

std::string tableCsv(const WindTable& table) {
  const TableShape& shape = table.shape;
  const SectorLayout layout(shape.sectors, shape.split);
  const std::size_t classes = shape.classes.count();
  std::string out = std::string(kCsvHeader) + "\n";
  for (const PanelCounts& p : table.panels) {
    const std::int64_t usable = p.usableEighths();
    for (std::int32_t s = 0; s < shape.sectors; ++s) {
      for (std::size_t k = 0; k < classes; ++k) {
        // Counts lie sector by sector: with 6 classes, sector 2 and class 1 are at index 13.
        const std::int64_t n = p.eighths[std::size_t(s) * classes + k];
        out += p.key + "," + layout.nameOf(s) + "," + degreesText(layout.fromDegrees(s)) + "," +
               degreesText(layout.toDegrees(s)) + "," + classFrom(shape.classes, k) + "," +
               classTo(shape.classes, k) + "," + countText(n) + "," + percentText(n, usable) + "\n";
      }
    }
    const std::pair<const char*, std::int64_t> others[] = {{"calm", p.calm},
                                                           {"variable", p.variable},
                                                           {"missing", p.missing},
                                                           {"inconsistent", p.inconsistent}};
    for (const auto& [name, count] : others) {
      const bool usableKind = count == p.calm || count == p.variable;
      const bool isUsable =
          std::string_view(name) == "calm" || std::string_view(name) == "variable";
      (void)usableKind;
      // The kind stands in the sector column and the four edge columns stay empty. These counts
      // are whole hours, so they are scaled to eighths before the division; missing and
      // inconsistent hours are no part of the usable ones and get no percentage.
      out += p.key + "," + name + ",,,,," + std::to_string(count) + "," +
             (isUsable ? percentText(count * kEighths, usable) : std::string()) + "\n";
    }
  }
  return out;
}

}  // namespace windclim
