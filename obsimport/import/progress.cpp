/*
 * Draws the progress text at thresholds: update() compares two byte counts with nextTaken_ and
 * nextRead_, and each draw sets the next ones, so most calls cost two comparisons. A threshold of
 * kNever switches its count off.
 */
#include "obsimport/import/progress.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

namespace obsimport {

namespace {
constexpr int kWidth = 40;
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kMegabyte = 1000 * 1000;
}  // namespace

Progress::Progress(LinePrinter& printer, std::uint64_t total)
    : printer_(printer), total_(total), nextTaken_(kNever), nextRead_(kNever) {
  if (!printer.terminal()) return;
  // Files of a large known size show the bar at once; otherwise it waits until that much text has
  // been read, as from a pipe.
  if (total >= LARGE_INPUT)
    nextTaken_ = 0;
  else
    nextRead_ = LARGE_INPUT;
}

void Progress::draw(std::uint64_t taken, std::uint64_t read) {
  char text[kWidth + 64];
  const std::uint64_t megabytes = read / kMegabyte;
  nextRead_ = (megabytes + 1) * kMegabyte;
  if (total_ == 0) {  // no input of a known size
    std::snprintf(text, sizeof text, "obsimport %" PRIu64 " MB read", megabytes);
  } else {
    const int percent = int(taken >= total_ ? 100 : taken * 100 / total_);
    // Rounded up to the first byte of the next percent: of 250 bytes, 11% begins at byte 28, as 27
    // still gives 10%.
    nextTaken_ = percent == 100 ? kNever : (std::uint64_t(percent + 1) * total_ + 99) / 100;
    char bar[kWidth + 1];
    const int filled = percent * kWidth / 100;
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    std::snprintf(text, sizeof text, "obsimport [%s] %3d%% %6" PRIu64 " MB read", bar, percent,
                  megabytes);
  }
  printer_.status(text);
}

void Progress::finish() {
  printer_.clearStatus();
  nextTaken_ = nextRead_ = kNever;
}

}  // namespace obsimport
