// Generic CSV rows with their options: byte 0 picks the time columns and
// format, byte 1 the units, byte 2 the delimiter and the missing texts;
// the rest is lines, the first row the header.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "obsimport/csv_rows.h"
#include "obsimport/generic_csv.h"
#include "obsimport_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  using namespace obsimport;
  GenericCsvOptions o;
  static constexpr const char* kFormats[] = {"", "%Y%m%d%H", "%m/%d/%Y %H:%M", "%Y-%m-%d %H:%M:%S", "%d.%m.%Y %H%%"};
  switch (data[0] % 4) {
    case 0: o.time = "time"; break;
    case 1: o.time = "date,clock"; break;
    case 2: o.dateParts = {"year", "month", "day", "hour"}; break;
    case 3: o.time = "a,b"; break;
  }
  o.timeFormat = kFormats[(data[0] >> 2) % 5];
  o.direction = "dir";
  o.speed = "speed";
  o.speedUnit = SpeedUnit(data[1] % 4);
  if (data[1] & 4) {
    o.temperature = "temp";
    o.temperatureUnit = TemperatureUnit((data[1] >> 3) & 1);
  }
  if (data[1] & 16) {
    o.ceiling = "ceiling";
    o.ceilingUnit = LengthUnit((data[1] >> 5) & 1);
  }
  if (data[1] & 64) {
    o.totalCover = "total";
    o.opaqueCover = "opaque";
    o.coverUnit = CoverUnit((data[1] >> 7) & 1);
  }
  static constexpr char kDelimiters[] = {',', ';', '\t', ' ', '|', '"', '\r', '\0'};
  o.delimiter = kDelimiters[data[2] % 8];
  if (data[2] & 8) o.missing = {"NA", "-999"};
  o.station = 12345;

  std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  CsvRows rows(o.delimiter);
  GenericCsvReader reader(o);
  bool header = true, usable = false;
  long number = 0;
  const auto row = [&] {
    if (rows.rowTooLong()) return;
    if (header) {
      header = false;
      usable = reader.readHeader(rows).empty();
      return;
    }
    if (!usable) return;
    Report report;
    if (reader.readRow(rows, report).kind == LineKind::Report) obsimport_fuzz::checkReport(report);
  };
  obsimport_fuzz::feedLines(rows, text, number, row);
  return 0;
}
