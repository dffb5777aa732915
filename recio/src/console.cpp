#include "console.h"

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
