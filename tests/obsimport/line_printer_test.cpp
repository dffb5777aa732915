// Standard error shared by a status line and lines of text: on a terminal
// a line of text starts at the first column of a line the status line is
// cleared from, and the status line is drawn again after it; off a
// terminal the text alone goes out, byte for byte.
#include "obsimport/import/line_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace obsimport {
namespace {

std::string written(bool terminal, const std::function<void(LinePrinter&)>& use) {
  std::FILE* f = std::tmpfile();
  {
    LinePrinter printer(f, terminal);
    use(printer);
  }
  std::rewind(f);
  std::string bytes;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

TEST(LinePrinter, TextNeverRunsOnFromTheStatusLine) {
  const auto session = [](LinePrinter& p) {
    p.print("first %d\n", 1);
    p.status("[####] 40%");
    p.status("[#] 9%");
    p.print("warning %s\n", "w");
    p.print("another\n");
    p.clearStatus();
    p.print("summary\n");
    p.clearStatus();
  };
  EXPECT_EQ(written(true, session),
            "first 1\n"
            "\r[####] 40%"
            "\r[#] 9%    "  // blanks over the longer line
            "\r      \rwarning w\n\r[#] 9%"
            "\r      \ranother\n\r[#] 9%"
            "\r      \r"
            "summary\n");
  EXPECT_EQ(written(false, session), "first 1\nwarning w\nanother\nsummary\n");
}

}  // namespace
}  // namespace obsimport
