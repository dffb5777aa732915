// Rows of text aligned in columns, as the text outputs print their tables:
// the first column to the left, the others to the right, two blanks apart,
// no blank at the end of a line.
#pragma once

#include <string>
#include <vector>

namespace windclim {

using TextRow = std::vector<std::string>;

std::string alignedRows(const std::vector<TextRow>& rows);

}  // namespace windclim
