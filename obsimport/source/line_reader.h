// The lines of an input in a bounded buffer, cut by the rule of line_cut.h:
// a line end is LF, a CR before it is dropped; a line that holds more than
// MAX_LINE bytes keeps its first
// MAX_LINE bytes and is marked, and the rest of it is passed over, so memory
// does not grow with the input.
#pragma once

#include <memory>
#include <string_view>

#include "obsimport/source/input_stream.h"
#include "obsimport/source/line_cut.h"

namespace obsimport {

class LineReader {
 public:
  explicit LineReader(InputStream& input);

  // The next line; false at the end of the input (or when it fails).
  bool next(std::string_view& line);
  long lineNumber() const { return lineNumber_; }
  // Numbers the lines read from here on as if `lines` came before them.
  void countFrom(long lines) { lineNumber_ = lines; }
  bool lineTooLong() const { return tooLong_; }

  // The complete lines already buffered after the last line given, the
  // last ended by LF (empty when there is none): lines a caller reads in
  // bulk from here, which it then passes over with skipLines. Reading them
  // so and through next() sees the same bytes, each line with its line end.
  std::string_view bufferedLines() const;
  // Passes over the first `bytes` of bufferedLines(), `lines` whole lines.
  void skipLines(std::size_t bytes, long lines);

  static constexpr std::size_t MAX_LINE = kMaxLine;

 private:
  bool refill();
  bool takeLongLine(std::string_view& line);
  bool lineOf(const char* base, std::size_t length, std::string_view& line);

  InputStream& input_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool atEnd_ = false;
  bool tooLong_ = false;
  long lineNumber_ = 0;
};

}  // namespace obsimport
