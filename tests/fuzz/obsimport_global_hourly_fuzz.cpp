// Global-hourly CSV rows: the bytes are lines; the first row is the header
// (a real header when byte 0 is even, else the fuzzer's own), every later
// row a report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "obsimport/readers/csv_rows.h"
#include "obsimport/readers/global_hourly.h"
#include "obsimport_fuzz_support.h"

namespace {
constexpr std::string_view kHeader =
    "\"STATION\",\"DATE\",\"SOURCE\",\"REPORT_TYPE\",\"WND\",\"CIG\",\"TMP\",\"GA1\",\"GA2\","
    "\"GD1\",\"GD2\",\"GF1\"";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool ownHeader = data[0] & 1;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  obsimport::CsvRows rows(',');
  obsimport::GlobalHourlyReader reader;
  bool header = true;
  long number = 0;
  const auto row = [&] {
    if (rows.rowTooLong()) return;
    if (header) {
      header = false;
      reader.readHeader(rows);
      return;
    }
    obsimport::Report report;
    if (reader.readRow(rows, report).kind == obsimport::LineKind::Report)
      obsimport_fuzz::checkReport(report);
  };
  if (!ownHeader && rows.feed(kHeader, ++number)) row();
  obsimport_fuzz::feedLines(rows, text, number, row);
  return 0;
}
