// The layout of a write's records as the format cursor walks it: a skip is
// a pending blank, written only before a literal or a field that comes after
// it and dropped at the end of a record, so that no record ends in the
// blanks of a skip. The write walk and the write plan are its two records.
//
// A Record has blanks(n), append(std::string_view), field(width), which
// gives the offset of the field's columns, and end().
#pragma once

#include <cstddef>
#include <string_view>

#include "recio/format.h"
#include "recio/format_cursor.h"

namespace recio {

template <class Record>
class WriteLayout {
 public:
  constexpr WriteLayout(const Format& f, Record record) : cursor_(f), record_(record) {}

  // The field that takes the next value, the layout before it carried out.
  constexpr const Item& nextField() { return cursor_.nextField(*this); }
  // The field's columns, after the blanks pending before it: their offset.
  constexpr std::size_t place(std::size_t width) {
    flush();
    return record_.field(width);
  }
  // After the last value: the layout items up to the next field or the end
  // of the format.
  constexpr void finish() { cursor_.finish(*this); }

  // The layout items, as the cursor's sink.
  constexpr void literal(std::string_view text) {
    flush();
    record_.append(text);
  }
  constexpr void skip(int n) { pending_ += std::size_t(n); }
  constexpr void recordEnd() {
    pending_ = 0;
    record_.end();
  }

 private:
  constexpr void flush() {
    if (pending_ > 0) {
      record_.blanks(pending_);
      pending_ = 0;
    }
  }

  FormatCursor cursor_;
  Record record_;
  std::size_t pending_ = 0;
};

}  // namespace recio
