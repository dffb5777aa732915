// What the answers drawn from a table share in their output: speeds in the
// table's unit, numbers with a fixed count of decimals, the note of where
// the speeds come from, the members every answer's JSON starts with, and
// of each panel the calm share, the order of its rows (each sector's, then
// all's) in every format, the members of its JSON and the lines of its CSV.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "windclim/answers/answer_panel.h"
#include "windclim/answers/wind_points.h"
#include "windclim/app/options.h"
#include "windclim/output/text_columns.h"
#include "windclim/tally/percent_of.h"

namespace CLI {
class App;
}

namespace windclim {

// An answer's --format: declared on its subcommand, and read (text when
// not given; throws windrose::UsageError).
void addAnswerFormatOption(CLI::App& sub, std::string& format);
OutputFormat answerFormatOf(const std::string& format);
// The writer of the format among those of text, CSV and JSON.
template <class Writer>
Writer writerFor(OutputFormat format, Writer text, Writer csv, Writer json) {
  return format == OutputFormat::Csv ? csv : format == OutputFormat::Json ? json : text;
}

using AnswerJson = nlohmann::ordered_json;

// A speed of m/s in the table's unit.
double inUnits(const WindTable& table, double mps);
// "12.35" with the places given.
std::string fixedText(double value, int places);
// The number with the places given, as the text reads.
AnswerJson fixedJson(double value, int places);

// A percentage (percentOf) with two decimals ("-" in text, empty in CSV,
// when there is none), or in JSON with four (null).
std::string percentText(const std::optional<double>& percent, bool csv);
AnswerJson percentJson(const std::optional<double>& percent);

// A count of eighths of an hour: a whole number, or a decimal of up to
// three places.
AnswerJson hoursJson(std::int64_t eighths);

// A line saying where the speeds come from: each hour's own wind, or the
// class midpoints (and what stands for the open last class).
std::string speedsNote(const WindTable& table, WindsFrom from);
// "sample" or "class midpoints".
std::string_view nameOf(WindsFrom from);

// The members that open an answer's JSON: schema, stations, sources, first
// and last hour, sectors, units, speeds (and open_class_speed from the
// class midpoints).
AnswerJson answerJsonHead(const WindTable& table, const char* schema, WindsFrom from);

// The share of a panel's usable hours that are calm.
std::optional<double> calmPercent(const AnswerPanel& panel);

// Each sector's row of a panel, then the row of all: the order of the rows
// in the text, the CSV and the JSON.
template <class Panel, class Visit>
void forEachRow(const Panel& panel, Visit visit) {
  for (const auto& row : panel.sectors) visit(row);
  visit(panel.all);
}

// The members of a panel's JSON after its key (and after what an answer
// puts before them): "usable", "calm" and "calm_percent".
void addCalmJson(AnswerJson& j, const AnswerPanel& panel);
// The members that end a panel's JSON: "sectors", each sector's row, and "all".
template <class Panel, class RowJson>
void addRowsJson(AnswerJson& j, const Panel& panel, RowJson rowJson) {
  AnswerJson sectors = AnswerJson::array();
  for (const auto& row : panel.sectors) sectors.push_back(rowJson(row));
  j["sectors"] = sectors;
  j["all"] = rowJson(panel.all);
}

// An answer's CSV: its header line, then a line a row, the panel's key
// first; a row of fewer cells filled out with empty ones to the header's
// columns.
class AnswerCsv {
 public:
  // The names of the columns, comma-separated, without the line end.
  explicit AnswerCsv(std::string_view header);
  void line(const std::string& key, const TextRow& cells);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t columns_;
};

}  // namespace windclim
