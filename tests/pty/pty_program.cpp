// A small program of the test suite for the terminal tests: the first
// argument names a scenario of console writes and reads, the other arguments
// are the program's own (file names for the units).
//
//   pty_program SCENARIO [FILE...]
//   pty_program --then-queue SCENARIO [FILE...]
//
// With --then-queue the program writes "QUEUED n" after the run: the count of
// typed characters left in the terminal's input for whatever reads it next.
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "recio/format.h"
#include "recio/runtime.h"

namespace {

using recio::Format;
using recio::ReadStatus;
using recio::Runtime;

constexpr Format kAsk{"(1X,'NUMBER?')"};
constexpr Format kNumber{"(I5)"};
constexpr Format kGotNumber{"(1X,'GOT ',I5)"};
constexpr Format kText{"(A8)"};
constexpr Format kGotText{"(1X,'GOT ',A8)"};
constexpr Format kBefore{"(1X,'BEFORE')"};
constexpr Format kEnd{"(1X,'END')"};

// A write, a read on the shared console, and a write after it.
void readAfterWrite(Runtime& rt) {
  rt.formattedWrite(6, kAsk);
  std::int32_t n = 0;
  rt.formattedRead(5, kNumber, false, n);
  rt.formattedWrite(6, kGotNumber, n);
}

// A read before anything was written, then a write.
void readFirst(Runtime& rt) {
  std::int32_t n = 0;
  rt.formattedRead(5, kNumber, false, n);
  rt.formattedWrite(6, kGotNumber, n);
}

// Typed lines until the end of the input, each shown again.
void linesToTheEnd(Runtime& rt) {
  std::array<char, 8> text{};
  while (rt.formattedRead(5, kText, true, text) == ReadStatus::Ok)
    rt.formattedWrite(6, kGotText, text);
  rt.formattedWrite(6, kEnd);
}

// The first record of unit 7 after a write: the file-name prompt when no
// argument names the file.
void promptAfterWrite(Runtime& rt) {
  rt.formattedWrite(6, kBefore);
  std::array<char, 8> text{};
  rt.formattedRead(7, kText, false, text);
  rt.formattedWrite(6, kGotText, text);
}

// The same with nothing written before the prompt.
void promptFirst(Runtime& rt) {
  std::array<char, 8> text{};
  rt.formattedRead(7, kText, false, text);
  rt.formattedWrite(6, kGotText, text);
}

struct Scenario {
  std::string_view name;
  void (*body)(Runtime&);
};

constexpr Scenario kScenarios[] = {
    {"read-after-write", readAfterWrite}, {"read-first", readFirst},
    {"lines-to-the-end", linesToTheEnd},  {"prompt-after-write", promptAfterWrite},
    {"prompt-first", promptFirst},
};

int runScenario(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: pty_program SCENARIO [FILE...]\n", stderr);
    return 2;
  }
  for (const Scenario& s : kScenarios) {
    // The scenario stands where the program name would, so the units take
    // the arguments after it.
    if (s.name == argv[1]) return recio::runMain(argc - 1, argv + 1, s.body);
  }
  std::fprintf(stderr, "unknown scenario %s\n", argv[1]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "--then-queue") {
    const int status = runScenario(argc - 1, argv + 1);
    int queued = -1;
    ::ioctl(0, FIONREAD, &queued);
    std::printf("QUEUED %d\r\n", queued);
    return status;
  }
  return runScenario(argc, argv);
}
