#include "obsimport/readers/csv_rows.h"

#include <new>

namespace obsimport {

namespace {
int isRowEnd(unsigned char c) {
  return c == '\n';
}
constexpr std::size_t kFieldBlock = 64 * 1024;
}  // namespace

CsvRows::CsvRows(char delimiter) : delimiter_(delimiter) {
  reset();
  offsets_.reserve(64);
}

CsvRows::~CsvRows() {
  csv_free(&parser_);
}

void CsvRows::reset() {
  if (parser_.entry_buf != nullptr) csv_free(&parser_);
  parser_ = csv_parser{};
  if (csv_init(&parser_, 0) != 0) throw std::bad_alloc();
  csv_set_delim(&parser_, static_cast<unsigned char>(delimiter_));
  csv_set_term_func(&parser_, isRowEnd);
  // libcsv grows its field buffer by this many bytes at a time; its default
  // of 128 makes a long field cost a copy per 128 bytes.
  csv_set_blk_size(&parser_, kFieldBlock);
}

void CsvRows::onField(void* data, std::size_t length, void* self) {
  auto& rows = *static_cast<CsvRows*>(self);
  if (rows.offsets_.empty()) rows.offsets_.push_back(0);
  if (data != nullptr) rows.text_.append(static_cast<const char*>(data), length);
  rows.offsets_.push_back(rows.text_.size());
}

void CsvRows::onRowEnd(int, void* self) {
  auto& rows = *static_cast<CsvRows*>(self);
  if (rows.offsets_.empty()) rows.offsets_.push_back(0);
  rows.ended_ = true;
}

bool CsvRows::feed(std::string_view line, long lineNumber) {
  if (!open_) {
    if (line.empty()) return false;
    text_.clear();
    offsets_.clear();
    tooLong_ = false;
    pendingBytes_ = 0;
    rowStart_ = lineNumber;
  }
  ended_ = false;
  pendingBytes_ += line.size() + 1;
  if (pendingBytes_ > MAX_ROW_BYTES) {
    // An unclosed quote or an absurd row: give it up and start afresh.
    reset();
    text_.clear();
    offsets_.clear();
    open_ = false;
    tooLong_ = true;
    return true;
  }
  csv_parse(&parser_, line.data(), line.size(), onField, onRowEnd, this);
  csv_parse(&parser_, "\n", 1, onField, onRowEnd, this);
  // Back at the start of a row unless a quoted field goes on.
  open_ = !ended_ && parser_.pstate != 0;
  return ended_;
}

bool CsvRows::finish() {
  if (!open_) return false;
  ended_ = false;
  csv_fini(&parser_, onField, onRowEnd, this);
  open_ = false;
  return ended_;
}

}  // namespace obsimport
