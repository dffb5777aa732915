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

namespace {

constexpr recio::ProgramInfo kInfo{
    "sfobex",
    "usage: sfobex [COMPRESSED [CARDS]]\n"
    "       sfobex --help | --version\n"
    "\n"
    "Reads a compressed hourly surface data file (28 columns a record) and, as\n"
    "the option typed at its prompt says, lists every hour with a missing field\n"
    "(0) or expands the file into 80-column observation cards (1). The\n"
    "compressed file is the first argument and the card file the second, or\n"
    "they are asked for at the prompt. See sfobex(1) and SFOBEX.RME.\n"};

}  // namespace

int main(int argc, char** argv) {
  return recio::runMain(argc, argv, kInfo, {}, [](recio::Runtime& runtime) {
    sfobex::runSfobex(runtime);
    runtime.endRun();
  });
}
