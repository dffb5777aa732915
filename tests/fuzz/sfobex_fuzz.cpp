// A whole editor and expander run in process: the option typed on standard
// input and the compressed file, both chosen by the fuzzer. The first byte is
// the length of the standard input; the bytes after it are the compressed
// file. The card file of the expansion is written in the scratch folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "recio/runtime.h"
#include "sfobex/flow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t inputSize = std::min<std::size_t>(data[0], size - 1);
  const std::uint8_t* typed = data + 1;
  const std::uint8_t* records = typed + inputSize;
  const std::size_t recordsSize = size - 1 - inputSize;

  const std::string compressedFile = fuzz_support::writeScratch("compressed", records, recordsSize);
  const std::string optionFile = fuzz_support::writeScratch("option", typed, inputSize);
  const std::string cardFile = fuzz_support::scratchPath("cards");
  fuzz_support::runTwiceAlike({compressedFile, cardFile}, optionFile, cardFile,
                              [](recio::Runtime& runtime) { sfobex::runSfobex(runtime); });
  return 0;
}
