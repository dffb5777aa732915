// A progress bar on standard error, drawn only when standard error is a
// terminal and the input is large: the inputs' files, or the text read
// from them (inflated, for a gzip input), reach LARGE_INPUT bytes. It shows
// how far into the files the run is, which for a gzip file is how much of
// its compressed bytes are taken (an exact share of the file, where the
// inflated size is not known before the end), and the text read so far.
#pragma once

#include <cstdint>

#include "obsimport/import/line_printer.h"

namespace obsimport {

class Progress {
 public:
  // `total`: the bytes of the input files that are regular files.
  Progress(LinePrinter& printer, std::uint64_t total);
  // `taken`: the bytes taken from the input files so far; `read`: the bytes
  // of text read from them, the same for plain text.
  void update(std::uint64_t taken, std::uint64_t read) {
    if (taken >= nextTaken_ || read >= nextRead_) draw(taken, read);
  }
  // Clears the bar.
  void finish();

  static constexpr std::uint64_t LARGE_INPUT = 16u << 20;

 private:
  void draw(std::uint64_t taken, std::uint64_t read);

  LinePrinter& printer_;
  std::uint64_t total_;
  // The bar is drawn again once either count reaches these: the next
  // percent or the next megabyte.
  std::uint64_t nextTaken_, nextRead_;
};

}  // namespace obsimport
