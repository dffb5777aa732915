// One ISD full-format line: the bytes are the line (without its line end).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "obsimport/isd_line.h"
#include "obsimport_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  obsimport::Report report;
  const obsimport::LineResult r = obsimport::readIsdLine(line, report);
  if (r.kind == obsimport::LineKind::Report) {
    obsimport_fuzz::checkReport(report);
    if (line.size() < 105) obsimport_fuzz::fail("a short line was read");
  }
  (void)obsimport::looksLikeIsdLine(line);
  return 0;
}
