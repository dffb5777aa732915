// The bytes of one input, plain or gzip-compressed (recognised by its first
// two bytes, 1F 8B), read in blocks; a gzip input is inflated through zlib
// as it is read. Concatenated gzip members are one stream; a truncated
// stream, damaged data or other bytes after the last member fail the input.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace obsimport {

class InputStream {
 public:
  InputStream() = default;
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens a file; false, with `error()`, when it cannot be opened
  // ("cannot be opened: ...") or is a directory ("is a directory").
  bool open(const std::string& path);
  // Reads from an open descriptor, which stays the caller's.
  void attach(int fd);

  // Up to `size` bytes of the (inflated) content; 0 at its end, and also on
  // a failure, with `failed()` true and `error()` telling why.
  std::size_t read(char* out, std::size_t size);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool compressed() const { return gzip_; }
  // The descriptor read (-1 when none is open).
  int descriptor() const { return fd_; }
  // Bytes taken from the file so far (compressed bytes for gzip).
  std::uint64_t bytesTaken() const { return taken_; }
  // Bytes of the content given out so far (inflated for gzip).
  std::uint64_t bytesRead() const { return given_; }

 private:
  bool fill();  // more raw bytes into the block; false at the end or on an error
  void close();

  int fd_ = -1;
  bool owned_ = false;
  bool started_ = false;
  bool gzip_ = false;
  bool inflating_ = false;  // inside a gzip member
  bool atEnd_ = false;      // of the file
  bool done_ = false;       // of the content
  z_stream z_{};
  bool zInit_ = false;
  unsigned char block_[1 << 16];
  std::size_t blockLength_ = 0, blockPos_ = 0;
  std::uint64_t taken_ = 0, given_ = 0;
  std::string error_;
};

}  // namespace obsimport
