// Walking a format: the write and read walks, each built on the format
// cursor (recio/format_cursor.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "recio/errors.h"
#include "recio/format.h"
#include "recio/format_cursor.h"
#include "recio/values.h"
#include "recio/write_layout.h"
#include "records.h"

namespace recio::detail {

// The walk of the items to the next data field, shared with the write plan.
using FormatCursor = recio::FormatCursor;

// The write walk: values edited into fields, records assembled with pending
// blanks and delivered as each one ends. The record buffer is the caller's
// and is reused from write to write.
class WriteWalk {
 public:
  WriteWalk(const Format& f, RecordSink& out, std::string& record)
      : layout_(f, WalkRecord{record, out}), record_(record) {
    record_.clear();
  }
  void put(const Value& v);  // throws Failure on a pairing error
  void finish();

 private:
  // The record in the caller's buffer, delivered as it ends.
  struct WalkRecord {
    std::string& record;
    RecordSink& out;

    void blanks(std::size_t n) { record.append(n, ' '); }
    void append(std::string_view text) { record.append(text); }
    std::size_t field(std::size_t width) {
      const std::size_t at = record.size();
      record.resize(at + width);
      return at;
    }
    void end() {
      out.deliverRecord(record);
      record.clear();
    }
  };

  void putInteger(std::int32_t v);
  void putReal(float v);
  void putText(std::string_view v);
  char* fieldSpace(std::size_t width) { return record_.data() + layout_.place(width); }

  WriteLayout<WalkRecord> layout_;
  std::string& record_;
};

// A write whose values pair one for one with a format of fixed columns, as
// one record in one pass; false when the write needs the full walk.
bool writeColumns(const Format& f, std::span<const Value> values, RecordSink& out,
                  std::string& record);

// The read walk. Returns false when the input ended where a record was needed
// (the caller decides between EndOfFile and F6501); throws Failure otherwise.
bool readWalk(const Format& f, RecordSource& in, std::span<Target> targets);

}  // namespace recio::detail
