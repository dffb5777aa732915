// sfobex: the compressed surface data file, edited for completeness or
// expanded into observation cards.
//
//   sfobex [COMPRESSED [CARDS]]
//
// The option (0 edit, 1 expansion) is read from standard input. The
// compressed file is the first argument and the card file the second, or
// they are asked for at the prompt when first used.
#include "recio/runtime.h"
#include "sfobex/flow.h"

int main(int argc, char** argv) {
  return recio::runMain(argc, argv, [](recio::Runtime& runtime) {
    sfobex::runSfobex(runtime);
    runtime.endRun();
  });
}
