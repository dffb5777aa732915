// One ISD-Lite line: the bytes are the line (without its line end). A line
// is read exactly when it has the shape that recognition looks for; the
// fields are cut again here by another means (blanks, then from_chars on
// each field) and the report must be those fields under the reader's rule
// (isdLiteFields).
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "obsimport/readers/isd_lite.h"
#include "obsimport/report/civil_time.h"
#include "obsimport_fuzz_support.h"

namespace {

// The fields split at blanks and tabs, each a whole integer of at most nine
// digits after an optional minus; false for anything else.
bool modelFields(std::string_view line, std::vector<long>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    const std::size_t end = line.find_first_of(" \t", i);
    const std::string_view field =
        line.substr(i, end == std::string_view::npos ? line.size() - i : end - i);
    const std::size_t digits = field.size() - (field[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 9 || field[0] == '+') return false;
    long v = 0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (ec != std::errc() || ptr != field.data() + field.size()) return false;
    out.push_back(v);
    i += field.size();
  }
  return out.size() == 12;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  obsimport::Report report;
  const obsimport::LineResult r = obsimport::readIsdLiteLine(line, report);
  const bool shaped = obsimport::looksLikeIsdLiteLine(line);
  if ((r.kind == obsimport::LineKind::Report) != shaped)
    obsimport_fuzz::fail("read and recognised differ");
  if (r.kind == obsimport::LineKind::Nothing && !line.empty())
    obsimport_fuzz::fail("a line that is not empty holds nothing");

  std::vector<long> f;
  const bool fields = modelFields(line, f);
  const obsimport::CivilTime t{fields ? int(f[0]) : 0,
                               fields ? int(f[1]) : 0,
                               fields ? int(f[2]) : 0,
                               fields ? int(f[3]) : 0,
                               0,
                               0};
  if (shaped != (fields && obsimport::isValid(t)))
    obsimport_fuzz::fail("the shape of a line is another");
  if (!shaped) return 0;

  if (report.station != -1 || report.typeNotUsed)
    obsimport_fuzz::fail("a station or a type from a line");
  if (report.time != obsimport::secondsOf(t))
    obsimport_fuzz::fail("the time is not the line's hour");
  // at most nine digits a field: each fits an int
  const obsimport::HourFields expected =
      obsimport::isdLiteFields({int(f[4]), int(f[7]), int(f[8]), int(f[9])});
  if (!(report.fields == expected))
    obsimport_fuzz::fail("the fields are not the line's under the rules");
  report.station = 12345;
  obsimport_fuzz::checkReport(report);
  return 0;
}
