// One ISD full-format line: the bytes are the line (without its line end).
// The one-pass reader, whenever it takes the line, must read it exactly as
// the general reader does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "obsimport/readers/isd/fast_isd_line.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  obsimport::Report report;
  const obsimport::LineResult r = obsimport::readIsdLine(line, report);
  if (r.kind == obsimport::LineKind::Report) {
    obsimport_fuzz::checkReport(report);
    if (line.size() < 105) obsimport_fuzz::fail("a short line was read");
  }
  obsimport::Report fast;
  if (obsimport::readIsdLineFast(line, fast)) {
    if (r.kind != obsimport::LineKind::Report)
      obsimport_fuzz::fail("the one-pass reader took a line the general one cannot read");
    if (fast.time != report.time || fast.station != report.station ||
        fast.typeNotUsed != report.typeNotUsed || !(fast.fields == report.fields))
      obsimport_fuzz::fail("the one-pass reader read a line otherwise");
  }
  (void)obsimport::looksLikeIsdLine(line);
  return 0;
}
