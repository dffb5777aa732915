// Whole inputs of a run, plain or gzip: the bytes are the input file, read
// as a user's run would (format recognised from the content, the hours
// written to a scratch file). Each input runs twice and both runs must
// leave the same status and bytes, and a third run on the general path
// alone (one thread, every line through the general reader) must leave
// them too. A gzip input is cut at 256 KiB, which
// inflates to at most about 256 MiB.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_support.h"
#include "obsimport/import/importer.h"

namespace {

struct Outcome {
  int status;
  fuzz_support::FileDigest written, err;
  bool operator==(const Outcome&) const = default;
};

Outcome runOnce(const obsimport::ImportOptions& options) {
  const std::string errPath = fuzz_support::scratchPath("stderr");
  const int before = fuzz_support::openDescriptors();
  std::FILE* err = std::fopen(errPath.c_str(), "w");
  if (err == nullptr) fuzz_support::fail("cannot open the scratch standard error");
  ::unlink(options.output.c_str());
  const int status = obsimport::runImport(options, err, false);
  std::fclose(err);
  if (fuzz_support::openDescriptors() != before) fuzz_support::fail("descriptor leak");
  if (status != 0 && status != 1) fuzz_support::fail("exit status other than 0 or 1");
  return {status, fuzz_support::digestOf(options.output), fuzz_support::digestOf(errPath)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B && size > (256u << 10)) size = 256u << 10;
  obsimport::ImportOptions options;
  options.inputs = {fuzz_support::writeScratch("input", data, size)};
  options.output = fuzz_support::scratchPath("out.cmp");
  if (size > 0 && (data[size - 1] & 1)) options.year = 2020;
  const Outcome first = runOnce(options);
  const Outcome second = runOnce(options);
  if (!(first == second)) fuzz_support::fail("two runs of one input differ");
  options.fastPaths = false;
  if (!(runOnce(options) == first)) fuzz_support::fail("the general path differs");
  if (first.status == 1 && first.written.size != 0)
    fuzz_support::fail("a failed run left an output file");
  return 0;
}
