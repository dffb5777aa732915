// The fields of a pipe-separated line. The pipe-separated formats have no
// quoting: every '|' ends a field, and a quote is a character like any
// other (a remark holding one does not run on into the next line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace obsimport {

class PipeFields {
 public:
  // The fields that `field()` is asked for; the others are only counted
  // (a wide row is mostly fields nobody reads). Until it is called, none.
  void want(const std::vector<std::size_t>& fields);
  // Every field below `count`.
  void wantFirst(std::size_t count);

  // Splits `line`, which must stay valid while the fields are read.
  void split(std::string_view line);

  // Fields of the line, at least 1.
  std::size_t count() const { return pipes_ + 1; }
  // Field i, for i wanted and below `count()`.
  [[gnu::always_inline]] std::string_view field(std::size_t i) const {
    const std::uint32_t begin = ends_[i] + 1, end = ends_[i + 1];  // begin <= end <= size
    return std::string_view(line_.data() + begin, end - begin);
  }

 private:
  static constexpr std::size_t kSlack = 32;  // slots a block may write past the wanted pipes

  std::string_view line_;
  // Where pipe i lies, at i + 1, for the wanted pipes; at 0 the "pipe" before
  // the line (-1), and past the last pipe of a line that ends before its
  // last wanted pipe, the end of the line; then slack.
  std::vector<std::uint32_t> ends_;
  std::vector<std::uint32_t> wantedBefore_;  // wanted pipes below each pipe index, to the last
  std::size_t pipes_ = 0;
};

}  // namespace obsimport
