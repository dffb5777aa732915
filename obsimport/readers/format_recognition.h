// Which reader an input needs, from its first line: never from its name.
#pragma once

#include <string_view>

namespace obsimport {

enum class InputFormat { IsdFullFormat, GlobalHourly, IsdLite, Ghcnh, GenericCsv, Unknown };

// `genericGiven`: the options name the time columns of a generic CSV, so a
// first line that is none of the ISD shapes starts one.
InputFormat recogniseFormat(std::string_view firstLine, bool genericGiven);

}  // namespace obsimport
