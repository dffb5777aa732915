// Standard error as the progress bar, the warnings and the summary share
// it. On a terminal the bar is a status line, drawn over itself; before a
// line of text it is cleared, so that the text starts a line of its own,
// and it is drawn again after it. When standard error is not a terminal
// there is no status line and the text goes out byte for byte.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace obsimport {

class LinePrinter {
 public:
  LinePrinter(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}
  LinePrinter(const LinePrinter&) = delete;
  LinePrinter& operator=(const LinePrinter&) = delete;

  bool terminal() const { return terminal_; }

  // Draws `text` (one line, no line end) as the status line, over the one
  // drawn before; nothing when not on a terminal.
  void status(std::string_view text);
  // Clears the status line, which stays away until the next status().
  void clearStatus();
  // Whole lines of text, `format` as printf's: each line ends in a line end.
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  void draw();   // the status line, over what is on the terminal's line
  void erase();  // the status line off the terminal, the cursor at its start

  std::FILE* out_;
  const bool terminal_;
  std::string status_;     // the status line, empty when none is up
  std::size_t drawn_ = 0;  // its columns on the terminal; 0 when the line is not open
};

}  // namespace obsimport
