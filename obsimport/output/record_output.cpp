/*
 * Collects bytes in a fixed buffer and writes them to a descriptor: a temporary file, a node
 * opened in place, or one already open. open() comes first, then write() as often as needed, then
 * commit(); the destructor calls abandon(), which unlinks a temporary file that was not committed.
 * Whether temporary_ is empty decides between the two ways of ending. An error stays in error_ and
 * makes later write() and commit() calls fail.
 */
#include "obsimport/output/record_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "obsimport/output/output_target.h"
#include "obsimport/output/removal_on_signal.h"

namespace obsimport {

RecordOutput::~RecordOutput() {
  abandon();
}

bool RecordOutput::failed(const std::string& what, int error) {
  error_ = name_ + ": " + what + ": " + std::strerror(error);
  return false;
}

bool RecordOutput::open(const std::string& path) {
  name_ = path.empty() ? "standard output" : path;
  OutputTarget target;
  if (path.empty()) {
    target.kind = OutputTarget::Descriptor;
    target.descriptor = STDOUT_FILENO;
  } else if (!resolveOutputTarget(path, target, error_)) {
    return false;
  }
  switch (target.kind) {
    case OutputTarget::Descriptor:
      fd_ = target.descriptor;
      streamed_ = true;
      return true;
    case OutputTarget::InPlace:
      // A FIFO waits here for its reader, as it does for any writer.
      fd_ = ::open(target.file.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) return failed("cannot be opened for writing", errno);
      ownsFd_ = streamed_ = true;
      return true;
    case OutputTarget::NewFile:
    case OutputTarget::ReplacedFile:
      break;
  }
  file_ = target.file;
  std::string temporary = file_ + ".XXXXXX";
  fd_ = ::mkstemp(temporary.data());
  if (fd_ < 0) {
    error_ = "cannot create a file beside " + file_ + ": " + std::strerror(errno);
    return false;
  }
  ownsFd_ = true;
  temporary_ = temporary;
  removeOnSignal(temporary_);
  // The owner is set before the mode, since a change of owner can clear the set-id bits.
  if (target.kind == OutputTarget::ReplacedFile) {
    // The old file's owner (where the user may give it) and mode; the
    // set-id bits only with the owner.
    const bool owned = ::fchown(fd_, target.owner, target.group) == 0;
    ::fchmod(fd_, target.mode & (owned ? 07777 : 0777));
  } else {
    // The mode a new file gets from the process's mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  return true;
}

bool RecordOutput::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Emptied so that the flush in abandon() does not try the failed bytes again.
      used_ = 0;
      return failed("write failed", n < 0 ? errno : ENOSPC);
    }
    done += std::size_t(n);
    written_ += std::uint64_t(n);
  }
  used_ = 0;
  return true;
}

bool RecordOutput::write(const char* bytes, std::size_t size) {
  if (!error_.empty()) return false;
  // Bytes of any size: what does not fit in the buffer goes through it in
  // pieces.
  while (used_ + size > sizeof buffer_) {
    // With 65000 bytes held and 1000 to add, 536 fill the buffer, it is flushed, and the last 464
    // are copied below.
    const std::size_t part = sizeof buffer_ - used_;
    std::memcpy(buffer_ + used_, bytes, part);
    used_ += part;
    bytes += part;
    size -= part;
    if (!flush()) return false;
  }
  std::memcpy(buffer_ + used_, bytes, size);
  used_ += size;
  return true;
}

bool RecordOutput::commit() {
  if (!error_.empty() || !flush()) return false;
  const int fd = fd_;
  if (temporary_.empty()) {
    if (!ownsFd_) return true;
    // Cleared before the close so that abandon() cannot close the same number twice.
    fd_ = -1;
    ownsFd_ = false;
    return ::close(fd) == 0 || failed("write failed", errno);
  }
  // Synced before the rename, so that the name does not pass to data not yet on disk; EINVAL means
  // the file does not support syncing.
  if (::fsync(fd) != 0 && errno != EINVAL) return failed("write failed", errno);
  fd_ = -1;
  ownsFd_ = false;
  if (::close(fd) != 0) return failed("write failed", errno);
  if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
    error_ = "cannot rename the output into " + file_ + ": " + std::strerror(errno);
    return false;
  }
  // Disarmed only after the rename, so that a signal before it still removes the temporary file.
  keepOnSignal();
  temporary_.clear();
  return true;
}

void RecordOutput::abandon() {
  if (!temporary_.empty()) {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(temporary_.c_str());
    keepOnSignal();
    temporary_.clear();
  } else if (fd_ >= 0) {
    flush();
    if (ownsFd_) ::close(fd_);
  }
  fd_ = -1;
  ownsFd_ = false;
}

}  // namespace obsimport
