/*
 * Builds the text of an error report and writes text unbuffered to a descriptor.
 */
#include "error_report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace recio::detail {

void appendErrorReport(std::string& text, ErrorCode code, Statement statement,
                       std::string_view name) {
  char digits[8];
  // Pads to four digits, so code 42 would show as F0042.
  std::snprintf(digits, sizeof digits, "%04u", unsigned(code));
  text += "\r\nrun-time error F";
  text += digits;
  text += ": ";
  // This text ends in an open parenthesis, which is closed after the name.
  text += statementText(statement);
  text += name;
  text += ")\r\n- ";
  text += errorMessage(code, statement);
  text += "\r\n";
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t w = ::write(fd, text.data(), text.size());
    // A signal before any byte went out is no refusal, so the same bytes are tried again.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    text.remove_prefix(std::size_t(w));
  }
  return true;
}

}  // namespace recio::detail
