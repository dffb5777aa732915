// Buffered bytes to a file descriptor, with the write errors of the record
// layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "recio/errors.h"
#include "records.h"

namespace recio::detail {

class ByteOutput {
 public:
  // `cutOnFirstWrite`: the file existed before it was bound, so its old
  // contents go at the first bytes written.
  ByteOutput(int fd, std::size_t capacity, bool cutOnFirstWrite = false);

  // Both throw Failure with F6422 (no space) or F6421 (write refused).
  void append(std::string_view bytes) {
    // Bytes that fit are only copied; the buffer is written when it is full
    // and more bytes come.
    if (!failed_ && bytes.size() <= capacity_ - size_) {
      std::memcpy(buf_.get() + size_, bytes.data(), bytes.size());
      size_ += bytes.size();
      appended_ += bytes.size();
      return;
    }
    appendInParts(bytes);
  }
  void flush();

  // The free part of the buffer: bytes put there and committed are written
  // as appended ones would be. None after a failure.
  std::span<char> room() {
    return failed_ ? std::span<char>() : std::span<char>(buf_.get() + size_, capacity_ - size_);
  }
  void commit(std::size_t bytes) {
    size_ += bytes;
    appended_ += bytes;
  }

  // After a failure nothing more is attempted on the descriptor.
  bool failed() const { return failed_; }
  // Bytes handed over so far, and (after a failure) the place in the stream
  // of the first byte that did not reach the descriptor.
  std::uint64_t appended() const { return appended_; }
  std::uint64_t failedAt() const { return written_; }
  // After a failure: whether the first byte that failed lies in the last,
  // partial block of `block` bytes (not in one the writer had filled).
  bool failedInPartialBlock(std::size_t block) const {
    return written_ >= appended_ / block * block;
  }

 private:
  void appendInParts(std::string_view bytes);
  void writeOut(const char* p, std::size_t n);

  int fd_;
  std::unique_ptr<char[]> buf_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  std::uint64_t appended_ = 0;
  std::uint64_t written_ = 0;
  bool cutPending_;
  bool failed_ = false;
};

ErrorCode writeErrorCode(int err);

// The records of a write to a file: each one whole, ended by CR LF.
class FileRecords final : public RecordSink {
 public:
  explicit FileRecords(ByteOutput& out) : out_(out) {}
  void deliverRecord(std::string_view r) override {
    out_.append(r);
    out_.append("\r\n");
  }

 private:
  ByteOutput& out_;
};

}  // namespace recio::detail
