/*
 * Gathers bytes in a fixed buffer and hands them to a descriptor, turning a refused write into a
 * thrown Failure. Appends that do not fit go through appendInParts, which calls flush whenever the
 * buffer is full, and flush passes the bytes to writeOut. The first failure sets failed_, after
 * which appends and flushes return without doing anything.
 */
#include "byte_output.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records.h"

namespace recio::detail {

ErrorCode writeErrorCode(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorCode::NoSpace;
    default:
      return ErrorCode::ReadOnlyFile;
  }
}

ByteOutput::ByteOutput(int fd, std::size_t capacity, bool cutOnFirstWrite)
    : fd_(fd), buf_(new char[capacity]), capacity_(capacity), cutPending_(cutOnFirstWrite) {}

void ByteOutput::appendInParts(std::string_view bytes) {
  if (failed_) return;
  appended_ += bytes.size();
  // With capacity 8 and 6 bytes held, 5 more are split: 2 fill the buffer, it is flushed, and 3
  // stay buffered.
  while (!bytes.empty()) {
    if (size_ == capacity_) flush();
    const std::size_t n = std::min(bytes.size(), capacity_ - size_);
    std::memcpy(buf_.get() + size_, bytes.data(), n);
    size_ += n;
    bytes.remove_prefix(n);
  }
}

void ByteOutput::flush() {
  if (failed_ || size_ == 0) return;
  const std::size_t n = size_;
  // Emptied before the write, so bytes that fail are not sent again.
  size_ = 0;
  writeOut(buf_.get(), n);
}

void ByteOutput::writeOut(const char* p, std::size_t n) {
  if (cutPending_) {
    cutPending_ = false;
    // Only a regular file can be cut; any other file is simply written.
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0) {
      failed_ = true;
      throw Failure{writeErrorCode(errno)};
    }
  }
  while (n > 0) {
    const ssize_t w = ::write(fd_, p, n);
    if (w > 0) {
      written_ += std::uint64_t(w);
      p += w;
      n -= std::size_t(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{fd_, POLLOUT, 0};
      ::poll(&pfd, 1, -1);
      continue;
    }
    // A write that returns 0 has no errno to map, so it counts as no space.
    failed_ = true;
    throw Failure{w < 0 ? writeErrorCode(errno) : ErrorCode::NoSpace};
  }
}

}  // namespace recio::detail
