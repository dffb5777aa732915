// The output the records go to: standard output, or what `-o` names
// (output_target.h). A file is written under a temporary name beside it and
// renamed when the run succeeds, so that a failed run leaves no half file
// and the old file as it was; standard output and a node written in place
// get the records as they are made, and keep them.
#pragma once

#include <cstdint>
#include <string>

namespace obsimport {

class RecordOutput {
 public:
  ~RecordOutput();

  // Standard output when `path` is empty. False, with `error()`, when the
  // path cannot be written or the temporary file cannot be made.
  bool open(const std::string& path);
  // False, with `error()`, when the output has failed.
  // Bytes of any size; false, with `error()`, when the output fails.
  bool write(const char* bytes, std::size_t size);
  // Writes what is buffered and, for a file, renames it into place.
  bool commit();
  // Drops a file begun; standard output or a node written in place gets
  // what is buffered, and keeps what it got.
  void abandon();
  const std::string& error() const { return error_; }

  // The records go out as they are made: a failed run cannot take back
  // what it wrote.
  bool streamed() const { return streamed_; }
  // "standard output" or the path given.
  const std::string& name() const { return name_; }
  std::uint64_t bytesWritten() const { return written_; }

 private:
  bool flush();
  bool failed(const std::string& what, int error);

  int fd_ = -1;
  bool ownsFd_ = false;
  bool streamed_ = false;
  std::string name_, file_, temporary_;
  std::string error_;
  char buffer_[1 << 16];
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;
};

}  // namespace obsimport
