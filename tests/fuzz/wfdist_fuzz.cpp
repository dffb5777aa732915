// A whole wind summary run in process: the request on standard input and the
// card file, both chosen by the fuzzer. The first byte is the length of the
// request; the bytes after the request are the card file. Each input is run
// twice, and the two runs must leave the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "recio/runtime.h"
#include "wfdist/report.h"
#include "wfdist/request.h"
#include "wfdist/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t requestSize = std::min<std::size_t>(data[0], size - 1);
  const std::uint8_t* request = data + 1;
  const std::uint8_t* cards = request + requestSize;
  const std::size_t cardsSize = size - 1 - requestSize;

  const std::string cardFile = fuzz_support::writeScratch("cards", cards, cardsSize);
  const std::string requestFile = fuzz_support::writeScratch("request", request, requestSize);
  fuzz_support::runTwiceAlike({cardFile}, requestFile, "", [](recio::Runtime& runtime) {
    const wfdist::WindRequest windRequest = wfdist::readWindRequest(runtime);
    const wfdist::WindTally tally = wfdist::scanObservations(runtime, windRequest);
    wfdist::printReport(runtime, windRequest, tally);
    runtime.stopRun();
  });
  return 0;
}
