// Rows of the global-hourly CSV: the ISD report with each group of values
// in one comma-separated field, named by the header row.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "obsimport/readers/csv_rows.h"
#include "obsimport/report/report.h"

namespace obsimport {

// Whether a first line is the header of a global-hourly file.
bool looksLikeGlobalHourlyHeader(std::string_view line);

class GlobalHourlyReader {
 public:
  // Takes the header row. Returns why the header is unusable, or nothing.
  std::optional<std::string> readHeader(const CsvRows& row);
  LineResult readRow(const CsvRows& row, Report& report) const;

 private:
  static constexpr int kNone = -1;
  std::size_t fieldCount_ = 0;
  int reportType_ = kNone, wind_ = kNone, ceiling_ = kNone, temperature_ = kNone, sky_ = kNone;
  int layers_[6] = {kNone, kNone, kNone, kNone, kNone, kNone};
  int summations_[6] = {kNone, kNone, kNone, kNone, kNone, kNone};
};

}  // namespace obsimport
