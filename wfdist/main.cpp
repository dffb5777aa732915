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

int main(int argc, char** argv) {
  return recio::runMain(argc, argv, [](recio::Runtime& runtime) {
    const wfdist::WindRequest request = wfdist::readWindRequest(runtime);
    const wfdist::WindTally tally = wfdist::scanObservations(runtime, request);
    wfdist::printReport(runtime, request, tally);
    runtime.stopRun();
  });
}
