#include "console.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace recio::detail {

Console::Console(int fd, std::size_t capacity, Delivery delivery)
    : out_(fd, capacity), delivery_(delivery) {}

void Console::deliverRecord(std::string_view record) {
  const char control = record.empty() ? ' ' : record.front();
  switch (control) {
    case '0':
      out_.append(lineOpen_ ? "\r\n\r\n" : "\r\n");
      break;
    case '1':
      out_.append("\r\n\f\b \r");
      break;
    case '+':
      out_.append("\r");
      break;
    default:
      endOpenLine();
      break;
  }
  if (record.size() > 1) out_.append(record.substr(1));
  recordEnded();
}

namespace {

// The columns of a record after its control, `n` of them: two copies of 32
// bytes that overlap for a record of 33 to 65 columns.
inline void copyColumns(char* to, const char* from, std::size_t n) {
  if (n >= 32 && n <= 64) {
    std::memcpy(to, from, 32);
    std::memcpy(to + n - 32, from + n - 32, 32);
  } else {
    std::memcpy(to, from, n);
  }
}

}  // namespace

void Console::deliverRecords(std::string_view records, std::size_t length) {
  const char* r = records.data();
  const char* const end = r + records.size();
  while (r < end) {
    // Collected records whose control moves to the next line, each after the
    // line end of the one before: straight into the buffer, as many as it
    // has room for.
    if (delivery_ == Delivery::Collected && length > 1) {
      const std::span<char> room = out_.room();
      const std::size_t fit = std::min(room.size() / (length + 1), std::size_t(end - r) / length);
      const char* const stop = r + fit * length;
      char* to = room.data();
      bool open = lineOpen_;
      for (; r < stop; r += length) {
        const char control = r[0];
        if (control == '0' || control == '1' || control == '+') break;
        if (open) {
          to[0] = '\r';
          to[1] = '\n';
          to += 2;
        }
        copyColumns(to, r + 1, length - 1);
        to += length - 1;
        open = true;
      }
      lineOpen_ = open;
      out_.commit(std::size_t(to - room.data()));
      if (r == end) break;
    }
    // Any other record, and one the buffer has no room for, as it comes.
    deliverRecord({r, length});
    r += length;
  }
}

void Console::deliverLine(std::string_view record) {
  endOpenLine();
  out_.append(record);
  out_.append("\r\n");
  lineOpen_ = false;
  if (delivery_ == Delivery::EachRecord) out_.flush();
}

void Console::showText(std::string_view text) {
  endOpenLine();
  out_.append(text);
}

void Console::beforeRead(bool echoed) {
  if (echoed) endOpenLine();
  out_.flush();
}

void Console::close() {
  if (out_.failed()) return;
  closingFrom_ = out_.appended();
  endOpenLine();
  out_.flush();
}

}  // namespace recio::detail
