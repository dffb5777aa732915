// Generic CSV rows with options taken from the input, as the command line
// would give them. Byte 0: bit 0 picks --time (0) or --date-parts (1),
// bits 1-3 the time format (0-4 one of kFormats, else the format of the
// names line). Byte 1: the units and which optional columns are named.
// Byte 2: bits 0-2 the delimiter (7: byte 3 itself), bit 3 the missing
// texts, bit 4 the decimal comma. Then a line of names separated by '|':
// the time column(s), the date parts (YEAR,MONTH,DAY,HOUR), direction,
// speed, temperature, ceiling, total and opaque cover, time format. The
// rest is lines, the first row the header. Options that the command line
// refuses are refused here too; with the others every report read must hold
// fields within range, and a row is read only with the header's field count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "obsimport/readers/csv_rows.h"
#include "obsimport/readers/generic_csv.h"
#include "obsimport/report/decimal.h"
#include "obsimport_fuzz_support.h"

namespace {

std::vector<std::string> split(std::string_view text, char at) {
  std::vector<std::string> out;
  for (;;) {
    const std::size_t i = text.find(at);
    out.emplace_back(text.substr(0, i));
    if (i == std::string_view::npos) return out;
    text.remove_prefix(i + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  using namespace obsimport;
  std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::size_t nl = text.find('\n');
  if (nl == std::string_view::npos) return 0;
  std::vector<std::string> names = split(text.substr(0, nl), '|');
  text.remove_prefix(nl + 1);
  names.resize(9);

  GenericCsvOptions o;
  static constexpr const char* kFormats[] = {"", "%Y%m%d%H", "%m/%d/%Y %H:%M", "%Y-%m-%d %H:%M:%S",
                                             "%d.%m.%Y %H%%"};
  if (data[0] & 1) {
    if (names[1].empty()) return 0;  // no --date-parts
    o.dateParts = split(names[1], ',');
  } else {
    if (names[0].empty()) return 0;  // no --time
    o.time = names[0];
    const unsigned f = (data[0] >> 1) & 7;
    o.timeFormat = f < 5 ? kFormats[f] : names[8];
  }
  o.direction = names[2];
  o.speed = names[3];
  o.speedUnit = SpeedUnit(data[1] % 4);
  if (data[1] & 4) {
    o.temperature = names[4];
    o.temperatureUnit = TemperatureUnit((data[1] >> 3) & 1);
  }
  if (data[1] & 16) {
    o.ceiling = names[5];
    o.ceilingUnit = LengthUnit((data[1] >> 5) & 1);
  }
  if (data[1] & 64) {
    o.totalCover = names[6];
    o.opaqueCover = names[7];
    o.coverUnit = CoverUnit((data[1] >> 7) & 1);
  }
  static constexpr char kDelimiters[] = {',', ';', '\t', ' ', '|', ':', '.'};
  o.delimiter = (data[2] & 7) < 7 ? kDelimiters[data[2] & 7] : char(data[3]);
  // The delimiters that --delimiter refuses.
  if (o.delimiter == '"' || o.delimiter == '\n' || o.delimiter == '\r') return 0;
  if (data[2] & 8) o.missing = {"NA", "-999"};
  if (data[2] & 16) o.decimalMark = ',';
  o.station = 12345;
  if (genericCsvProblem(o)) return 0;  // a usage error

  CsvRows rows(o.delimiter);
  GenericCsvReader reader(o);
  bool header = true, usable = false;
  std::size_t fields = 0;
  long number = 0;
  const auto row = [&] {
    if (rows.rowTooLong()) return;
    if (header) {
      header = false;
      usable = !reader.readHeader(rows);
      fields = rows.size();
      return;
    }
    if (!usable) return;
    Report report;
    if (reader.readRow(rows, report).kind != LineKind::Report) return;
    if (rows.size() != fields)
      obsimport_fuzz::fail("a row read with another field count than the header's");
    obsimport_fuzz::checkReport(report);
    for (const NotANumber& n : reader.notNumbers())
      if (n.text.empty() || parseDecimal(n.text, o.decimalMark))
        obsimport_fuzz::fail("a number noted as none");
  };
  obsimport_fuzz::feedLines(rows, text, number, row);
  return 0;
}
