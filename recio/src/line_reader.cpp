#include "line_reader.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace recio::detail {

namespace {

std::string_view cutAtCr(std::string_view line) {
  const std::size_t cr = line.find('\r');
  return cr == std::string_view::npos ? line : line.substr(0, cr);
}

// The data of a last line that has no terminator: Ctrl-Z and NUL at its very
// end are dropped; a line of nothing else is no record at all.
std::size_t lastDataLength(const char* p, std::size_t n) {
  while (n > 0 && isEndFiller(p[n - 1])) --n;
  return n;
}

}  // namespace

LineReader::LineReader(int fd, bool terminal)
    : fd_(fd), terminal_(terminal), buf_(new char[kBuffer]) {}

LineReader::Result LineReader::fill() {
  if (eof_) return Result::End;
  if (begin_ > 0) {
    std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t room = (terminal_ ? kTerminalBlock : kBuffer) - end_;
  for (;;) {
    const ssize_t n = ::read(fd_, buf_.get() + end_, room);
    if (n > 0) {
      end_ += std::size_t(n);
      return Result::Record;
    }
    if (n == 0) {
      eof_ = true;
      return Result::End;
    }
    if (errno == EINTR) continue;
    return Result::ReadError;
  }
}

std::string_view LineReader::bufferedLines() const {
  if (terminal_ || end_ == begin_) return {};
  const char* from = buf_.get() + begin_;
  const void* lf = ::memrchr(from, '\n', end_ - begin_);
  if (lf == nullptr) return {};
  return {from, std::size_t(static_cast<const char*>(lf) - from) + 1};
}

LineReader::Result LineReader::next(std::string_view& record) {
  return terminal_ ? nextFromTerminal(record) : nextFromFile(record);
}

LineReader::Result LineReader::nextFromFile(std::string_view& record) {
  for (;;) {
    const char* from = buf_.get() + begin_;
    const std::size_t have = end_ - begin_;
    if (const void* lf = std::memchr(from, '\n', have)) {
      const std::size_t len = std::size_t(static_cast<const char*>(lf) - from);
      record = cutAtCr({from, std::min(len, kMaxRecord)});
      begin_ += len + 1;
      return Result::Record;
    }
    if (eof_) {
      const std::size_t len = lastDataLength(from, have);
      begin_ = end_;
      if (len == 0) return Result::End;
      record = cutAtCr({from, len});
      return Result::Record;
    }
    if (have >= kMaxRecord) return skipLongLine(record);
    const Result r = fill();
    if (r == Result::ReadError) return r;
  }
}

// A line longer than the record limit: its first columns are kept, the rest
// is read and passed over up to its line feed.
LineReader::Result LineReader::skipLongLine(std::string_view& record) {
  if (!longRecord_) longRecord_.reset(new char[kMaxRecord]);
  std::memcpy(longRecord_.get(), buf_.get() + begin_, kMaxRecord);
  std::size_t keptData = lastDataLength(longRecord_.get(), kMaxRecord);
  bool fillerOnlyAfterKept = true;  // for a last line without a terminator
  begin_ += kMaxRecord;
  for (;;) {
    const char* from = buf_.get() + begin_;
    const std::size_t have = end_ - begin_;
    if (const void* lf = std::memchr(from, '\n', have)) {
      begin_ += std::size_t(static_cast<const char*>(lf) - from) + 1;
      record = cutAtCr({longRecord_.get(), kMaxRecord});
      return Result::Record;
    }
    if (lastDataLength(from, have) > 0) fillerOnlyAfterKept = false;
    begin_ = end_;
    const Result r = fill();
    if (r == Result::ReadError) return r;
    if (r == Result::End) {
      if (!fillerOnlyAfterKept) keptData = kMaxRecord;
      if (keptData == 0) return Result::End;
      record = cutAtCr({longRecord_.get(), keptData});
      return Result::Record;
    }
  }
}

LineReader::Result LineReader::nextFromTerminal(std::string_view& record) {
  // Each read of the terminal delivers one typed line.
  begin_ = end_ = 0;
  eof_ = false;
  const Result r = fill();
  if (r != Result::Record) return r;
  const char* p = buf_.get();
  std::size_t len = end_;
  const bool terminated = p[len - 1] == '\n';
  if (terminated) {
    --len;
    if (len > 0 && p[len - 1] == '\r') --len;
  }
  if (!terminated && end_ == kTerminalBlock) {
    discardRestOfTypedLine();
    return Result::TerminalOverflow;
  }
  if (len > kTerminalBlock - 2) return Result::TerminalOverflow;
  if (len > 0 && p[len - 1] == '\x1a') return Result::End;
  record = cutAtCr({p, len});
  return Result::Record;
}

// What is left of a typed line too long for the block is read to its end,
// so that none of it is left in the terminal's input for whatever reads it
// next (the shell, once the run has ended).
// The line was complete when its first block was read, so its rest is
// waiting: the reads stop at its line feed, or at a short block (a line
// ended by the terminal's end-of-file key), or when nothing is left.
void LineReader::discardRestOfTypedLine() {
  char block[kTerminalBlock];
  for (;;) {
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0) return;
    const ssize_t n = ::read(fd_, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || block[n - 1] == '\n' || std::size_t(n) < sizeof block) return;
  }
}

LineReader::Result LineReader::nextLine(std::string& line, std::size_t max) {
  line.clear();
  if (terminal_) {
    // A reply typed on the terminal may be longer than a block.
    char c;
    bool any = false;
    for (;;) {
      const ssize_t n = ::read(fd_, &c, 1);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Result::ReadError;
      }
      if (n == 0) break;
      any = true;
      if (c == '\n') break;
      if (line.size() < max) line.push_back(c);
    }
    if (!any) return Result::End;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Result::Record;
  }
  // A redirected reply stays in the buffer until its line feed or the end
  // of the input is seen: only then is it known whether Ctrl-Z and NUL at its
  // end stand at the very end of the input, where they are not data.
  bool passed = false;  // part of a reply longer than the buffer taken already
  for (;;) {
    const char* from = buf_.get() + begin_;
    const std::size_t have = end_ - begin_;
    const void* lf = std::memchr(from, '\n', have);
    std::size_t len = have;
    if (lf)
      len = std::size_t(static_cast<const char*>(lf) - from);
    else if (eof_)
      len = lastDataLength(from, have);
    if (lf || eof_ || have == kBuffer) {
      if (line.size() < max) line.append(from, std::min(len, max - line.size()));
    }
    if (lf) {
      begin_ += len + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Result::Record;
    }
    if (eof_) {
      begin_ = end_;
      if (!passed && len == 0) return Result::End;
      return Result::Record;
    }
    if (have == kBuffer) {
      begin_ = end_;
      passed = true;
    }
    const Result r = fill();
    if (r == Result::ReadError) return r;
  }
}

bool LineRecords::nextRecord(std::string_view& record) {
  switch (r_.next(record)) {
    case LineReader::Result::Record:
      return true;
    case LineReader::Result::End:
      return false;
    case LineReader::Result::TerminalOverflow:
      throw Failure{ErrorCode::TerminalOverflow};
    case LineReader::Result::ReadError:
      throw Failure{ErrorCode::NotOpenForReading};
  }
  return false;
}

}  // namespace recio::detail
