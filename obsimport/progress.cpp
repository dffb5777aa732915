/*
 * Redraws one line of a terminal in place, and only when the whole percentage changes, so update()
 * can be called often at little cost.
 */
#include "obsimport/progress.h"

namespace obsimport {

namespace {
constexpr int kWidth = 40;
}

Progress::Progress(std::FILE* err, std::uint64_t total, bool enabled)
    : err_(err), total_(total), enabled_(enabled && total >= LARGE_INPUT) {}

void Progress::update(std::uint64_t done) {
  if (!enabled_) return;
  const int percent = int(done >= total_ ? 100 : done * 100 / total_);
  if (percent == shown_) return;
  shown_ = percent;
  char bar[kWidth + 1];
  // Rounded down: 42 percent fills 16 of the 40 cells.
  const int filled = percent * kWidth / 100;
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  std::fprintf(err_, "\robsimport [%s] %3d%%", bar, percent);
  std::fflush(err_);
}

void Progress::finish() {
  if (!enabled_ || shown_ < 0) return;
  // Sixty blanks cover the 57 columns drawn.
  std::fprintf(err_, "\r%*s\r", kWidth + 20, "");
  std::fflush(err_);
  shown_ = -1;
}

}  // namespace obsimport
