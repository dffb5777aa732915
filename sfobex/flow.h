// The program's top level: banner, option dialogue, and the one path taken.
#pragma once

#include <cstdint>

#include "recio/runtime.h"

namespace sfobex {

// Nine lines about the program, each shown after two blanks.
void writeBanner(recio::Runtime& runtime);

// An empty line, then the two option lines; the cursor stays after the
// second one for the answer.
void writePrompt(recio::Runtime& runtime);

// The option from column 1 of the next console line; the end of the console
// input ends the run.
std::int32_t readOption(recio::Runtime& runtime);

// Banner, prompt and option, then the expansion for option 1 and the
// completeness edit for every other value. Returns when that path has read
// the compressed file to its end.
void runSfobex(recio::Runtime& runtime);

}  // namespace sfobex
