// What the answers drawn from a table share in their output: speeds in the
// table's unit, numbers with a fixed count of decimals, the note of where
// the speeds come from, and the members every answer's JSON starts with.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "windclim/answers/percent_of.h"
#include "windclim/answers/wind_points.h"
#include "windclim/app/options.h"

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

// A percentage with two decimals ("-" in text, empty in CSV, when there is
// none), or in JSON with four (null); and that of a count in another
// (percentOf).
std::string percentText(const std::optional<double>& percent, bool csv);
AnswerJson percentJson(const std::optional<double>& percent);
std::string shareText(std::int64_t eighths, std::int64_t of, bool csv);
AnswerJson shareJson(std::int64_t eighths, std::int64_t of);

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

}  // namespace windclim
