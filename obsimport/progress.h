// A progress bar on standard error, bytes read of the total, drawn only
// when standard error is a terminal and the input is large.
#pragma once

#include <cstdint>
#include <cstdio>

namespace obsimport {

class Progress {
 public:
  Progress(std::FILE* err, std::uint64_t total, bool enabled);
  void update(std::uint64_t done);
  // Clears the bar.
  void finish();

  static constexpr std::uint64_t LARGE_INPUT = 16u << 20;

 private:
  std::FILE* err_;
  std::uint64_t total_;
  bool enabled_;
  int shown_ = -1;  // the percentage drawn
};

}  // namespace obsimport
