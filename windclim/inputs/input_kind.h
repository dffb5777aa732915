// What an input holds, recognised from its first line: one of windclim's
// own JSON tables (it starts with "{"), observations of a format obsimport
// reads (recognised as obsimport recognises them: observation_reader.h),
// compressed records (a line of at most 28 columns), or observation cards
// (a longer line). A sector-wise frequency file is recognised by its lines
// 2 to 4 (tab_file_reader.h), before the observation formats.
#pragma once

#include <string_view>

namespace windclim {

enum class InputKind { Cards, CompressedRecords, Table, Observations, TabFile };

// Of a first line that is not of an observation format.
InputKind recogniseInput(std::string_view firstLine);
std::string_view nameOf(InputKind kind);

}  // namespace windclim
