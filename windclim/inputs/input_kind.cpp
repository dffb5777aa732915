/*
 * Sorts a first line into table, compressed records or cards by its first character and then its
 * length, and puts each kind into words.
 */
#include "windclim/inputs/input_kind.h"

#include "windclim/inputs/record_layouts.h"

namespace windclim {

InputKind recogniseInput(std::string_view firstLine) {
  // Blanks before "{" are passed over here, but they still count towards the length compared with
  // the prefix below.
  const std::size_t first = firstLine.find_first_not_of(" \t");
  if (first != std::string_view::npos && firstLine[first] == '{') return InputKind::Table;
  if (firstLine.size() <= layout_detail::kRecord.prefix) return InputKind::CompressedRecords;
  return InputKind::Cards;
}

std::string_view nameOf(InputKind kind) {
  switch (kind) {
    case InputKind::Cards:
      return "observation cards";
    case InputKind::CompressedRecords:
      return "compressed records";
    case InputKind::Observations:
      return "observations";
    case InputKind::TabFile:
      return "a sector-wise frequency file";
    case InputKind::Table:
      break;
  }
  return "a windclim table";
}

}  // namespace windclim
