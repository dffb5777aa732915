#include "console.h"

namespace recio::detail {

void ConsoleOutput::deliverRecord(std::string_view record) {
  const char control = record.empty() ? ' ' : record.front();
  switch (control) {
    case '0': out.append(lineOpen ? "\r\n\r\n" : "\r\n"); break;
    case '1': out.append("\r\n\f\b \r"); break;
    case '+': out.append("\r"); break;
    default:
      if (lineOpen) out.append("\r\n");
      break;
  }
  if (record.size() > 1) out.append(record.substr(1));
  lineOpen = true;
  if (flushEachRecord) out.flush();
}

void ConsoleOutput::endOpenLine() {
  if (lineOpen) out.append("\r\n");
}

}  // namespace recio::detail
