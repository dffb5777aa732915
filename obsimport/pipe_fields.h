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
  // Splits `line`, which must stay valid while the fields are read: where
  // the first `kept` fields lie is kept, the others are only counted.
  void split(std::string_view line, std::size_t kept);

  // Fields of the line, at least 1.
  std::size_t count() const { return pipes_ + 1; }
  // Field i, for i below both `kept` and `count()`.
  std::string_view field(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + 1;
    const std::size_t end = i < pipes_ ? ends_[i] : line_.size();
    return line_.substr(begin, end - begin);
  }

 private:
  std::string_view line_;
  std::vector<std::uint32_t> ends_;  // the first pipes, at most `kept`
  std::size_t pipes_ = 0;
};

}  // namespace obsimport
