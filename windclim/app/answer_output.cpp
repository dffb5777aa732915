/*
 * Shared helpers that write answers as text, CSV or JSON. Numbers pass through fixedText, and
 * fixedJson reads its result back, so both forms round alike. Absent values have their own form in
 * each output. The notes and the JSON head also tell whether speeds came from the sample or from
 * class midpoints.
 */
#include "windclim/app/answer_output.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "windclim/output/table_text.h"
#include "windclim/tally/wind_table.h"
#include "windrose/option_values.h"

namespace windclim {

void addAnswerFormatOption(CLI::App& sub, std::string& format) {
  sub.add_option("--format", format, "text (default), csv or json")->type_name("text|csv|json");
}

OutputFormat answerFormatOf(const std::string& format) {
  return windrose::oneOf<OutputFormat>(
      "--format", format.empty() ? "text" : format,
      {{"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}});
}

double inUnits(const WindTable& table, double mps) {
  // Scales by what 1 m/s is in the table's units: where that is 3.6, a speed of 10 m/s becomes 36.
  return mps * valueIn(Speed{1, 1, SpeedUnit::MetresPerSecond}, table.shape.units);
}

std::string fixedText(double value, int places) {
  // The sign is dropped after printing, since only then is it known that a value rounds to zero:
  // -0.004 at 2 places prints as -0.00 and is returned as 0.00.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  // No "-0.00".
  if (text[0] == '-' && std::strtod(text, nullptr) == 0) return text + 1;
  return text;
}

AnswerJson fixedJson(double value, int places) {
  // Going through the decimal text gives the double nearest to the rounded value: 2.71828 at 3
  // places becomes 2.718.
  return std::strtod(fixedText(value, places).c_str(), nullptr);
}

std::string percentText(const std::optional<double>& percent, bool csv) {
  // An absent percentage is an empty cell in CSV and a dash in text, so it cannot be mistaken for
  // 0.00.
  if (!percent) return csv ? "" : "-";
  return fixedText(*percent, 2);
}

AnswerJson percentJson(const std::optional<double>& percent) {
  if (!percent) return nullptr;
  return fixedJson(*percent, 4);
}

AnswerJson hoursJson(std::int64_t eighths) {
  // Whole hours stay integers in the JSON: 16 eighths give 2, while 20 give 2.5.
  if (eighths % kEighths == 0) return eighths / kEighths;
  return double(eighths) / double(kEighths);
}

std::string_view nameOf(WindsFrom from) {
  return from == WindsFrom::Sample ? "sample" : "class midpoints";
}

std::string speedsNote(const WindTable& table, WindsFrom from) {
  if (from == WindsFrom::Sample) return "Speeds: each hour's own wind, as the source gives it\n";
  const std::size_t last = table.shape.classes.count() - 1;
  const std::string units(nameOf(table.shape.units));
  std::string note =
      "Speeds: the class midpoints (the table has no sample of each hour's wind);\n"
      "  the open last class " +
      classLabel(table.shape.classes, last) + " at " +
      fixedText(inUnits(table, classMidpointMps(table, last)), 2) + " " + units;
  // The top lies above the bottom only when a speed larger than the last limit was counted;
  // otherwise the midpoint is the limit itself.
  if (classTopMps(table, last) > classBottomMps(table, last)) {
    note += ", the middle of its lower limit and the largest speed counted";
  } else {
    note += ", its lower limit (no larger speed counted)";
  }
  return note + "\n";
}

AnswerJson answerJsonHead(const WindTable& table, const char* schema, WindsFrom from) {
  AnswerJson j;
  j["schema"] = schema;
  j["stations"] = table.stations;
  j["sources"] = table.sources;
  j["first_hour"] = table.firstHour ? AnswerJson(hourText(*table.firstHour)) : AnswerJson();
  j["last_hour"] = table.lastHour ? AnswerJson(hourText(*table.lastHour)) : AnswerJson();
  j["sectors"] = table.shape.sectors;
  j["units"] = nameOf(table.shape.units);
  j["speeds"] = nameOf(from);
  // The key exists only for midpoint speeds, so readers must not expect it in an answer from the
  // sample.
  if (from == WindsFrom::ClassMidpoints) {
    j["open_class_speed"] =
        fixedJson(inUnits(table, classMidpointMps(table, table.shape.classes.count() - 1)), 3);
  }
  return j;
}

std::optional<double> calmPercent(const AnswerPanel& panel) {
  // Calms are counted in hours and must be brought to eighths to match the usable weight.
  return percentOf(panel.calm * kEighths, panel.usableEighths);
}

void addCalmJson(AnswerJson& j, const AnswerPanel& panel) {
  j["usable"] = hoursJson(panel.usableEighths);
  j["calm"] = panel.calm;
  j["calm_percent"] = percentJson(calmPercent(panel));
}

// Columns are counted by the header's commas, so a column name must not contain one.
AnswerCsv::AnswerCsv(std::string_view header)
    : text_(std::string(header) + "\n"),
      columns_(1 + std::size_t(std::count(header.begin(), header.end(), ','))) {}

void AnswerCsv::line(const std::string& key, const TextRow& cells) {
  text_ += key;
  for (const std::string& cell : cells) text_ += "," + cell;
  // Short rows are filled with empty cells, the key counting as one column: under 5 columns, a key
  // and 2 cells get 2 more commas. The test also keeps the unsigned subtraction from wrapping when
  // there are more cells than columns.
  if (1 + cells.size() < columns_) text_.append(columns_ - 1 - cells.size(), ',');
  text_ += "\n";
}

}  // namespace windclim
