// Rows of a generic CSV with a header row, the columns named by options.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "obsimport/readers/csv_rows.h"
#include "obsimport/report/report.h"
#include "obsimport/report/rules.h"

namespace obsimport {

struct GenericCsvOptions {
  // The time: one column (or several, joined by one blank, named with
  // commas) under `timeFormat`, or the four columns of `dateParts`.
  std::string time;
  std::string timeFormat;              // empty: ISO 8601
  std::vector<std::string> dateParts;  // year, month, day, hour
  std::string direction;
  std::string speed;
  SpeedUnit speedUnit = SpeedUnit::MetresPerSecond;
  std::string temperature;  // optional columns: empty when not given
  TemperatureUnit temperatureUnit = TemperatureUnit::Celsius;
  std::string ceiling;
  LengthUnit ceilingUnit = LengthUnit::Metres;
  std::string totalCover, opaqueCover;
  CoverUnit coverUnit = CoverUnit::Oktas;
  char delimiter = ',';
  char decimalMark = '.';  // '.' or ',', never the delimiter
  int skipLines = 0;
  std::vector<std::string> missing;  // texts that mean a missing value
  int station = 0;

  bool given() const { return !time.empty() || !dateParts.empty(); }
};

// What makes the options unusable, as a usage message naming the option (a
// column name that is empty, a time format without the date and hour, the
// decimal mark the same as the delimiter); nothing when they are usable.
// The optional columns are left out when their names are empty.
std::optional<std::string> genericCsvProblem(const GenericCsvOptions& options);

// A value of a numeric column that is not a number: read as missing, and
// worth a warning. `column` names the column's role ("speed").
struct NotANumber {
  const char* column;
  std::string text;
};

class GenericCsvReader {
 public:
  explicit GenericCsvReader(const GenericCsvOptions& options) : options_(options) {}

  // Takes the header row. Returns the name of a column that it lacks, or
  // nothing when it has them all.
  std::optional<std::string> readHeader(const CsvRows& row);
  // A row without as many fields as the header is unreadable. The values
  // of a report read that are not numbers are then in `notNumbers()`.
  LineResult readRow(const CsvRows& row, Report& report);
  const std::vector<NotANumber>& notNumbers() const { return notNumbers_; }

 private:
  using Column = std::optional<std::size_t>;  // nothing: not read
  std::optional<Decimal> number(const CsvRows& row, Column column, const char* role);

  const GenericCsvOptions& options_;
  std::size_t fieldCount_ = 0;  // of the header row
  std::vector<std::size_t> timeColumns_;
  Column parts_[4];
  Column direction_, speed_, temperature_, ceiling_, totalCover_, opaqueCover_;
  std::string joined_;
  std::vector<NotANumber> notNumbers_;
};

}  // namespace obsimport
