// An answer written on standard output.
#pragma once

#include <ostream>
#include <string>

namespace windclim {

// 0 when the whole text was written and flushed, else 1 with the message
// on `err` naming what it is ("the table").
int writeStandardOutput(const std::string& text, const std::string& what, std::ostream& err);

}  // namespace windclim
