/*
 * Builds the text of the tab file in one pass: three header lines, the sector frequencies, then a
 * row for each upper edge. The numbers stay whole units until they are printed, so no
 * floating-point rounding enters. Nothing checks the sizes here: `perMilleTenths` must hold one
 * entry per edge and sector.
 */
#include "windclim/output/tab_file_text.h"

#include <cstdio>

namespace windclim {
namespace {

// A whole number of hundredths or tenths as a decimal, right-aligned in `width`.
std::string fixedText(std::int64_t units, int decimals, int width) {
  // The whole part takes what the decimals and the point leave of the width: 1205 hundredths in
  // width 7 give "  12" and ".05".
  const std::int64_t scale = decimals == 2 ? 100 : 10;
  char text[48];
  std::snprintf(text, sizeof text, "%*lld.%0*lld", width - decimals - 1,
                static_cast<long long>(units / scale), decimals,
                static_cast<long long>(units % scale));
  return text;
}

// An upper edge with at least two decimals ("0.50", "0.125").
std::string edgeText(const Speed& edge) {
  std::string text = decimalText(edge);
  const std::size_t point = text.find('.');
  // A whole edge such as "3" gets its point first, so the search below finds one and the padding
  // yields "3.00".
  if (point == std::string::npos) text += ".";
  const std::size_t decimals = text.size() - text.find('.') - 1;
  if (decimals < 2) text.append(2 - decimals, '0');
  if (text[0] == '.') text.insert(0, "0");
  return text;
}

}  // namespace

std::string tabFileText(const TabFile& file) {
  const TabHeader& h = file.header;
  const TabFrequencies& f = file.frequencies;
  std::string out = h.title + "\n" + h.latitude + " " + h.longitude + " " + h.height + "\n";
  out += std::to_string(f.sectors) + " 1.00 0.00\n";
  std::vector<std::string> edges;
  // Six is the least width; a longer edge widens the blank corner and each bin row alike.
  std::size_t edgeWidth = 6;
  for (const Speed& edge : f.upperEdges) {
    edges.push_back(edgeText(edge));
    edgeWidth = std::max(edgeWidth, edges.back().size());
  }
  out += std::string(edgeWidth, ' ');
  for (const std::int64_t p : f.sectorHundredths) out += " " + fixedText(p, 2, 7);
  out += "\n";
  for (std::size_t b = 0; b < edges.size(); ++b) {
    out += std::string(edgeWidth - edges[b].size(), ' ') + edges[b];
    for (std::int32_t s = 0; s < f.sectors; ++s) {
      out += " " + fixedText(f.perMilleTenths[b * std::size_t(f.sectors) + std::size_t(s)], 1, 7);
    }
    out += "\n";
  }
  return out;
}

}  // namespace windclim
