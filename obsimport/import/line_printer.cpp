/*
 * Shares one stream between lines of text and a status line: print() erases the status, writes the
 * text and draws the status again. drawn_ is the width to blank out; it stays 0 off a terminal,
 * where erase() therefore writes nothing.
 */
#include "obsimport/import/line_printer.h"

#include <cstdarg>

namespace obsimport {

void LinePrinter::status(std::string_view text) {
  if (!terminal_) return;
  if (text.empty()) return clearStatus();
  status_.assign(text);
  draw();
}

void LinePrinter::clearStatus() {
  status_.clear();
  if (drawn_ == 0) return;
  erase();
  std::fflush(out_);
}

void LinePrinter::print(const char* format, ...) {
  erase();
  va_list args;
  va_start(args, format);
  std::vfprintf(out_, format, args);
  va_end(args);
  if (!status_.empty()) draw();
}

void LinePrinter::draw() {
  // Blanks over what is left of a longer line drawn before.
  const int blanks = drawn_ > status_.size() ? int(drawn_ - status_.size()) : 0;
  // A status of 15 characters over one of 20 is followed by 5 blanks.
  std::fprintf(out_, "\r%s%*s", status_.c_str(), blanks, "");
  drawn_ = status_.size();
  std::fflush(out_);
}

void LinePrinter::erase() {
  if (drawn_ == 0) return;
  std::fprintf(out_, "\r%*s\r", int(drawn_), "");
  drawn_ = 0;
}

}  // namespace obsimport
