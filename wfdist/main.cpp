// wfdist: the wind frequency distribution of one station and year.
//
//   wfdist [CARDFILE] < REQUEST
//
// The request comes on standard input; the observation cards are read from
// the file named by the first argument, or asked for at the prompt.
#include "recio/runtime.h"
#include "wfdist/report.h"
#include "wfdist/request.h"
#include "wfdist/scan.h"

namespace {

constexpr recio::ProgramInfo kInfo{
    "wfdist",
    "usage: wfdist [CARDFILE] < REQUEST\n"
    "       wfdist --help | --version\n"
    "\n"
    "Prints the wind frequency distribution of one station and year: counts by\n"
    "direction and speed class, relative frequencies with the fraction of calms,\n"
    "and an input summary. The request is three lines on standard input: a title\n"
    "(columns 1-28); station (1-5), year (6-7), first and last month (8-9, 10-11)\n"
    "and number of speed classes 1 to 6 (12-13); up to five class limits in\n"
    "metres per second (five columns each). The observation cards are read from\n"
    "CARDFILE, or from the file named at the prompt. See wfdist(1).\n"};

}  // namespace

int main(int argc, char** argv) {
  return recio::runMain(argc, argv, kInfo, {}, [](recio::Runtime& runtime) {
    const wfdist::WindRequest request = wfdist::readWindRequest(runtime);
    const wfdist::WindTally tally = wfdist::scanObservations(runtime, request);
    wfdist::printReport(runtime, request, tally);
    runtime.stopRun();
  });
}
