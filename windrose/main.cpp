// windrose: the wind rose of one station and year, as an SVG picture.
//
//   windrose [CARDFILE] < REQUEST > ROSE.svg
//
// The request and the card file are those of wfdist, read and tallied by the
// same code. Standard output carries only the picture, so the console of the
// run (the file-name prompt, the error pages, the stop message) is standard
// error, and a run that stops on an error page ends with status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "recio/runtime.h"
#include "wfdist/request.h"
#include "wfdist/scan.h"
#include "windrose/rose.h"

namespace {

constexpr recio::ProgramInfo kInfo{
    "windrose",
    "usage: windrose [CARDFILE] < REQUEST > ROSE.svg\n"
    "       windrose --help | --version\n"
    "\n"
    "Draws the wind rose of one station and year as an SVG picture on standard\n"
    "output: 36 petals stacked by speed class, the calm fraction in the centre.\n"
    "The request and the card file are those of wfdist. Prompts and error pages\n"
    "go to standard error; a run that draws nothing ends with status 1.\n"
    "See windrose(1).\n"};

constexpr int kStandardError = 2;

// Writes the whole picture on standard output; false, with errno, when the
// host refuses any of it.
bool writePicture(const std::string& svg) {
  errno = 0;
  if (std::fwrite(svg.data(), 1, svg.size(), stdout) != svg.size()) return false;
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  recio::RunOptions options;
  options.output = kStandardError;  // the console of the run
  options.stopStatus = 1;           // its only stops are the error pages
  return recio::runMain(argc, argv, kInfo, options, [](recio::Runtime& runtime) {
    const wfdist::WindRequest request = wfdist::readWindRequest(runtime);
    const wfdist::WindTally tally = wfdist::scanObservations(runtime, request);
    if (!writePicture(windrose::renderWindRose(request, tally))) {
      const int cause = errno;
      std::fprintf(stderr, "windrose: the wind rose could not be written to standard output: %s\n",
                   cause != 0 ? std::strerror(cause) : "write failed");
      runtime.endRun(1);
    }
  });
}
