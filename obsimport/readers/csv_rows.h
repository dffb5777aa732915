// CSV rows from lines, through the streaming parser of libcsv: quoting,
// doubled quotes and quoted line ends are its business. A row is handed
// over as a list of fields that stay valid until the next line is fed.
#pragma once

#include <csv.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace obsimport {

class CsvRows {
 public:
  explicit CsvRows(char delimiter);
  ~CsvRows();
  CsvRows(const CsvRows&) = delete;
  CsvRows& operator=(const CsvRows&) = delete;

  // Feeds one line (without its line end). Returns true when it ends a row,
  // which `fields()` then holds; `rowStartLine()` is the line it began on.
  // A row that grows beyond MAX_ROW_BYTES is given up: `rowTooLong()` is
  // true and the fields are empty.
  bool feed(std::string_view line, long lineNumber);
  // The end of the input: a row still open (an unclosed quote) ends here.
  bool finish();

  std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
  std::string_view field(std::size_t i) const {
    return std::string_view(text_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
  }
  long rowStartLine() const { return rowStart_; }
  bool rowTooLong() const { return tooLong_; }

  static constexpr std::size_t MAX_ROW_BYTES = 1 << 20;

 private:
  static void onField(void* data, std::size_t length, void* self);
  static void onRowEnd(int terminator, void* self);
  void reset();

  csv_parser parser_{};
  std::string text_;  // the fields of the row, back to back
  std::vector<std::size_t> offsets_;
  std::size_t pendingBytes_ = 0;  // bytes of the row being assembled
  long rowStart_ = 0;
  bool open_ = false;  // a row has begun and not ended
  bool ended_ = false;
  bool tooLong_ = false;
  char delimiter_;
};

}  // namespace obsimport
