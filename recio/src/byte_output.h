// Buffered bytes to a file descriptor, with the write errors of the record
// layer.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "recio/errors.h"

namespace recio::detail {

class ByteOutput {
 public:
  // `cutOnFirstWrite`: the file existed before it was bound, so its old
  // contents go at the first bytes written.
  ByteOutput(int fd, std::size_t capacity, bool cutOnFirstWrite = false);

  // Both throw Failure with F6422 (no space) or F6421 (write refused).
  void append(std::string_view bytes);
  void flush();

  // After a failure nothing more is attempted on the descriptor.
  bool failed() const { return failed_; }

 private:
  void writeOut(const char* p, std::size_t n);

  int fd_;
  std::unique_ptr<char[]> buf_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool cutPending_;
  bool failed_ = false;
};

ErrorCode writeErrorCode(int err);

}  // namespace recio::detail
