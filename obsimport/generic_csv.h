// Rows of a generic CSV with a header row, the columns named by options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "obsimport/csv_rows.h"
#include "obsimport/report.h"
#include "obsimport/rules.h"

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
  int skipLines = 0;
  std::vector<std::string> missing;  // texts that mean a missing value
  int station = 0;

  bool given() const { return !time.empty() || !dateParts.empty(); }
};

class GenericCsvReader {
 public:
  explicit GenericCsvReader(const GenericCsvOptions& options) : options_(options) {}

  // Takes the header row. Returns an empty text, or the name of a column
  // that it lacks.
  std::string readHeader(const CsvRows& row);
  LineResult readRow(const CsvRows& row, Report& report);

 private:
  static constexpr int kNone = -1;
  std::string_view value(const CsvRows& row, int column) const;  // empty when missing

  const GenericCsvOptions& options_;
  std::vector<int> timeColumns_;
  int parts_[4] = {kNone, kNone, kNone, kNone};
  int direction_ = kNone, speed_ = kNone, temperature_ = kNone, ceiling_ = kNone;
  int totalCover_ = kNone, opaqueCover_ = kNone;
  std::string joined_;
};

}  // namespace obsimport
