/*
 * Hands out the content of one descriptor through a fixed block, inflating it when it starts with
 * the gzip mark. The first read() looks at two bytes to choose the path. Plain input then drains
 * the block and reads straight into the caller's buffer, while gzip input goes from fill() through
 * the block into zlib, member by member. An error text, once set, makes later reads return 0.
 */
#include "obsimport/source/input_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace obsimport {

InputStream::~InputStream() {
  close();
}

void InputStream::close() {
  if (zInit_) inflateEnd(&z_);
  zInit_ = false;
  // An attached descriptor is left open. Resetting the state here lets the destructor run after a
  // failed open() without closing twice.
  if (owned_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool InputStream::open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  owned_ = true;
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    error_ = "is a directory";
    close();
    return false;
  }
  return true;
}

void InputStream::attach(int fd) {
  fd_ = fd;
  owned_ = false;
}

bool InputStream::fill() {
  if (atEnd_ || failed()) return false;
  // Unread bytes move to the front to make room. Callers come with at most one byte unread, so the
  // read size is never 0, which would look like the end of the file.
  if (blockPos_ > 0) {
    std::memmove(block_, block_ + blockPos_, blockLength_ - blockPos_);
    blockLength_ -= blockPos_;
    blockPos_ = 0;
  }
  for (;;) {
    const ssize_t n = ::read(fd_, block_ + blockLength_, sizeof block_ - blockLength_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = std::string("read failed: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) {
      atEnd_ = true;
      return false;
    }
    blockLength_ += std::size_t(n);
    taken_ += std::uint64_t(n);
    return true;
  }
}

std::size_t InputStream::read(char* out, std::size_t size) {
  if (done_ || failed() || fd_ < 0) return 0;
  if (!started_) {
    started_ = true;
    // One read may bring a single byte, as from a pipe, so this repeats until the mark can be
    // judged. An input of 0 or 1 bytes counts as plain.
    while (blockLength_ < 2 && fill()) {
    }
    if (failed()) return 0;
    gzip_ = blockLength_ >= 2 && block_[0] == 0x1F && block_[1] == 0x8B;
  }
  if (!gzip_) {
    if (blockPos_ < blockLength_) {
      const std::size_t n = std::min(size, blockLength_ - blockPos_);
      std::memcpy(out, block_ + blockPos_, n);
      blockPos_ += n;
      given_ += n;
      return n;
    }
    // Once the first block is passed on, plain text goes straight into the
    // caller's buffer: no copy through the block.
    for (;;) {
      const ssize_t n = ::read(fd_, out, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error_ = std::string("read failed: ") + std::strerror(errno);
        return 0;
      }
      if (n == 0) {
        atEnd_ = done_ = true;
        return 0;
      }
      taken_ += std::uint64_t(n);
      given_ += std::uint64_t(n);
      return std::size_t(n);
    }
  }

  for (;;) {
    if (!inflating_) {
      // At the start of a member, or after one: another member, or the end.
      while (blockLength_ - blockPos_ < 2 && fill()) {
      }
      if (failed()) return 0;
      const std::size_t left = blockLength_ - blockPos_;
      if (left == 0) {
        done_ = true;
        return 0;
      }
      if (left < 2 || block_[blockPos_] != 0x1F || block_[blockPos_ + 1] != 0x8B) {
        error_ = "other data after the gzip stream";
        return 0;
      }
      if (!zInit_) {
        // Adding 16 makes zlib expect a gzip header and trailer.
        if (inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK) {
          error_ = "cannot start decompression";
          return 0;
        }
        zInit_ = true;
      } else {
        inflateReset(&z_);
      }
      inflating_ = true;
    }
    if (blockPos_ == blockLength_) {
      blockPos_ = blockLength_ = 0;
      if (!fill()) {
        // The file ended inside a member, since inflating_ is still set.
        if (!failed()) error_ = "truncated gzip stream";
        return 0;
      }
    }
    z_.next_in = block_ + blockPos_;
    z_.avail_in = unsigned(blockLength_ - blockPos_);
    z_.next_out = reinterpret_cast<unsigned char*>(out);
    z_.avail_out = unsigned(size);
    const int rc = inflate(&z_, Z_NO_FLUSH);
    // What zlib left stays unread: with 500 bytes in the block and 20 left, blockPos_ becomes 480,
    // where a next member would start.
    blockPos_ = blockLength_ - z_.avail_in;
    const std::size_t produced = size - z_.avail_out;
    if (rc == Z_STREAM_END) {
      inflating_ = false;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      error_ = std::string("damaged gzip data") +
               (z_.msg != nullptr ? std::string(" (") + z_.msg + ")" : "");
      return 0;
    }
    given_ += produced;
    // A header or an empty member can yield no output. Returning 0 then would read as the end, so
    // the loop goes on.
    if (produced > 0) return produced;
  }
}

}  // namespace obsimport
