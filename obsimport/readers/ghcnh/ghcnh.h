// GHCNh rows: pipe-separated lines under a header line that names every
// column, in the v1.0.1 layout (`Station_ID|Station_name|Year|...`) or the
// v1.1.0 one (`STATION|Station_name|DATE|Year|...`). Columns are found by
// name; each element is followed by its _Measurement_Code, _Quality_Code,
// _Report_Type and _Source_Code columns. A header line further down is
// read again, as the header of the rows that follow it.
#pragma once

#include <string>
#include <string_view>

#include "obsimport/readers/ghcnh/pipe_fields.h"
#include "obsimport/report/report.h"
#include "obsimport/source/text.h"

namespace obsimport {

// Whether a first line is the header of a GHCNh file, of either layout.
bool looksLikeGhcnhHeader(std::string_view line);

class GhcnhReader {
 public:
  // `stationGiven`: --station names the station, so the rows need not.
  // `fastNumbers`: the usual numbers read through the integer conversions
  // (ghcnh_values.h); false sends every number through the exact rules.
  GhcnhReader(bool stationGiven, bool fastNumbers)
      : stationGiven_(stationGiven), fastNumbers_(fastNumbers) {}

  // Reads one line: a header line (LineKind::Nothing; its first columns
  // are those of the layout's header, so every column the time needs is
  // there) or a row, whose values are not read when its type is never
  // used. A row whose station has no number, without --station, stops the
  // input: `failure()` tells why, and it is a usage error
  // (`failureIsUsage()`).
  LineResult readLine(std::string_view line, Report& report);

  bool headerRead() const { return headerRead_; }
  const std::string& failure() const { return failure_; }
  bool failureIsUsage() const { return usage_; }

  static constexpr int LAYERS = 9;  // sky cover columns _1 to _9 of each kind

 private:
  static constexpr int kNone = -1;
  // An element's value and the columns that qualify it.
  struct Element {
    int value = kNone, measurement = kNone, quality = kNone, reportType = kNone, source = kNone;
  };
  struct Layer {
    Element cover, height;
    bool summation = false;  // read only from sources 343 and 344
  };

  void readHeader(const PipeFields& header);
  int stationOf(std::string_view id, std::string_view name);
  void readWind(Report& report) const;
  void readSky(Report& report) const;
  [[gnu::always_inline]] std::string_view text(int column) const {
    if (column == kNone) return {};
    return trimBlanks(fields_.field(std::size_t(column)));
  }
  // Whether the value's quality code marks it suspect or erroneous.
  [[gnu::always_inline]] bool failed(const Element& e) const;
  // The value's text, empty when it is missing or fails its quality code.
  [[gnu::always_inline]] std::string_view goodValue(const Element& e) const;

  bool stationGiven_;
  bool fastNumbers_;
  bool headerRead_ = false;
  std::string failure_;
  bool usage_ = false;
  PipeFields fields_;
  std::size_t fieldCount_ = 0;
  int id_ = kNone, name_ = kNone, year_ = kNone, month_ = kNone, day_ = kNone, hour_ = kNone,
      minute_ = kNone;
  Element direction_, speed_, temperature_, ceiling_;
  Layer layers_[3 * LAYERS];
  int layerCount_ = 0;
  std::string lastId_, lastName_;
  int lastStation_ = -1;
};

}  // namespace obsimport
