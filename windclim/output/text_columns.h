// Rows of texts aligned in columns, the first to the left and the others
// to the right, two blanks apart, no blank at the end of a line.
#pragma once

#include <string>
#include <vector>

namespace windclim {

using TextRow = std::vector<std::string>;

std::string alignedColumns(const std::vector<TextRow>& rows);

}  // namespace windclim
