#include "obsimport/source/line_reader.h"

#include <cstring>

namespace obsimport {

namespace {
constexpr std::size_t kBuffer = LineReader::MAX_LINE + (1 << 16);
}

LineReader::LineReader(InputStream& input) : input_(input), buffer_(new char[kBuffer]) {}

bool LineReader::refill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t n = input_.read(buffer_.get() + end_, kBuffer - end_);
  if (n == 0) {
    atEnd_ = true;
    return false;
  }
  end_ += n;
  return true;
}

// A line is too long when what it holds, without its LF or CR LF, is over
// MAX_LINE bytes, wherever it falls in the buffer (line_cut.h).
bool LineReader::next(std::string_view& line) {
  tooLong_ = false;
  std::size_t scanned = 0;  // bytes after begin_ searched already
  for (;;) {
    const char* base = buffer_.get() + begin_;
    if (const void* nl = std::memchr(base + scanned, '\n', end_ - begin_ - scanned)) {
      const std::size_t length = std::size_t(static_cast<const char*>(nl) - base);
      begin_ += length + 1;
      return lineOf(base, length, line);
    }
    scanned = end_ - begin_;
    if (scanned >= kLongLineSpan) return takeLongLine(line);
    if (!refill()) {
      // A failed input gives no cut-off last line.
      if (end_ == begin_ || input_.failed()) return false;
      // a last line without a line end
      base = buffer_.get() + begin_;
      const std::size_t length = end_ - begin_;
      begin_ = end_;
      return lineOf(base, length, line);
    }
  }
}

std::string_view LineReader::bufferedLines() const {
  const char* base = buffer_.get() + begin_;
  const void* last = memrchr(base, '\n', end_ - begin_);
  if (!last) return {};
  return std::string_view(base, std::size_t(static_cast<const char*>(last) - base) + 1);
}

void LineReader::skipLines(std::size_t bytes, long lines) {
  begin_ += bytes;
  lineNumber_ += lines;
  tooLong_ = false;
}

bool LineReader::lineOf(const char* base, std::size_t length, std::string_view& line) {
  const CutLine cut = cutLine(base, length);
  tooLong_ = cut.tooLong;
  line = std::string_view(base, cut.tooLong ? MAX_LINE : cut.length);
  ++lineNumber_;
  return true;
}

bool LineReader::takeLongLine(std::string_view& line) {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  tooLong_ = true;
  ++lineNumber_;
  line = std::string_view(buffer_.get(), MAX_LINE);
  // The kept part stays at the front; the rest of the line is read behind
  // it and dropped.
  std::size_t scan = MAX_LINE;
  for (;;) {
    if (const void* nl = std::memchr(buffer_.get() + scan, '\n', end_ - scan)) {
      begin_ = std::size_t(static_cast<const char*>(nl) - buffer_.get()) + 1;
      return true;
    }
    end_ = MAX_LINE;
    scan = MAX_LINE;
    const std::size_t n = atEnd_ ? 0 : input_.read(buffer_.get() + end_, kBuffer - end_);
    if (n == 0) {
      atEnd_ = true;
      begin_ = end_;
      return true;
    }
    end_ += n;
  }
}

}  // namespace obsimport
