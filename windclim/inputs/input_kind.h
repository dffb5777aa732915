// What an input holds, recognised from its first line: one of windclim's
// own JSON tables (it starts with "{"), compressed records (a line of at
// most 28 columns), or observation cards (a longer line).
#pragma once

#include <string_view>

namespace windclim {

enum class InputKind { Cards, CompressedRecords, Table };

InputKind recogniseInput(std::string_view firstLine);
std::string_view nameOf(InputKind kind);

}  // namespace windclim
