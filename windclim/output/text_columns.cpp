/*
 * Aligns text rows in two passes, first measuring the widest cell of each column, then padding.
 * Widths are counted in bytes, so a character of several bytes takes more than its share.
 */
#include "windclim/output/text_columns.h"

#include <algorithm>

namespace windclim {

std::string alignedColumns(const std::vector<TextRow>& rows) {
  std::vector<std::size_t> widths;
  for (const TextRow& row : rows) {
    // Rows may differ in length; the widths grow to the longest.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string out;
  for (const TextRow& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string pad(widths[c] - row[c].size(), ' ');
      line += c == 0 ? row[c] + pad : "  " + pad + row[c];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace windclim
