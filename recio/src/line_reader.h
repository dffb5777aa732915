// Records from a file descriptor: lines of any length in a bounded buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "records.h"

namespace recio::detail {

class LineReader {
 public:
  // Columns kept of a longer line; no format reads that far, and the rest of
  // the line is passed over without being stored.
  static constexpr std::size_t kMaxRecord = 16 * 1024;
  static constexpr std::size_t kBuffer = 256 * 1024;
  // A typed line is one block of at most 132 characters with its terminator.
  static constexpr std::size_t kTerminalBlock = 132;

  enum class Result { Record, End, TerminalOverflow, ReadError };

  LineReader(int fd, bool terminal);

  // The next record's data: the line up to its first CR or LF. Ctrl-Z and
  // NUL at the very end of a file are not data. On the terminal a typed line
  // whose last character is Ctrl-Z, or the terminal's own end, ends the input.
  Result next(std::string_view& record);

  // The complete lines buffered from the next record on, the last ended by
  // LF; none on the terminal. Taking the first `bytes` of them as records
  // leaves the reader where reading them one by one would.
  std::string_view bufferedLines() const;
  void skipBuffered(std::size_t bytes) { begin_ += bytes; }

  // One whole line for a typed or redirected reply, its terminator (LF or
  // CR LF) dropped, at most `max` characters kept.
  Result nextLine(std::string& line, std::size_t max);

 private:
  Result fill();  // reads more into the buffer; End at the end of the file
  Result nextFromFile(std::string_view& record);
  Result nextFromTerminal(std::string_view& record);
  Result skipLongLine(std::string_view& record);
  void discardRestOfTypedLine();

  int fd_;
  bool terminal_;
  std::unique_ptr<char[]> buf_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  std::unique_ptr<char[]> longRecord_;
};

// The records of a read from a reader.
class LineRecords final : public RecordSource {
 public:
  explicit LineRecords(LineReader& r) : r_(r) {}
  bool nextRecord(std::string_view& record) override;

 private:
  LineReader& r_;
};

// Ctrl-Z and NUL: not data when they stand at the very end of a file.
inline bool isEndFiller(char c) {
  return c == '\x1a' || c == '\0';
}

}  // namespace recio::detail
