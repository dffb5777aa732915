/*
 * Turns rows of a delimited file into reports, with the columns picked by name. readHeader comes
 * first: it resolves the names in the options to column indexes, and readRow then works by index
 * alone. An index of -1 stands for an optional column that was not asked for, which value()
 * answers with an empty text, the same as for a missing value.
 */
#include "obsimport/generic_csv.h"

#include <algorithm>

#include "obsimport/civil_time.h"
#include "obsimport/decimal.h"
#include "obsimport/text.h"
#include "obsimport/time_format.h"

namespace obsimport {

namespace {

int columnOf(const CsvRows& row, std::string_view name) {
  name = trimBlanks(name);
  for (std::size_t i = 0; i < row.size(); ++i)
    if (trimBlanks(row.field(i)) == name) return int(i);
  return -1;
}

std::vector<std::string_view> splitNames(std::string_view names) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t comma = names.find(',');
    // Without a further comma substr takes the whole rest, so "date,time" gives two names and an
    // empty text gives one empty name.
    out.push_back(names.substr(0, comma));
    if (comma == std::string_view::npos) return out;
    names.remove_prefix(comma + 1);
  }
}

}  // namespace

std::string GenericCsvReader::readHeader(const CsvRows& row) {
  timeColumns_.clear();
  if (!options_.time.empty()) {
    // A column of that very name, else the comma-separated names.
    if (const int whole = columnOf(row, options_.time); whole >= 0) {
      timeColumns_.push_back(whole);
    } else {
      for (std::string_view name : splitNames(options_.time)) {
        const int c = columnOf(row, name);
        if (c < 0) return std::string(trimBlanks(name));
        timeColumns_.push_back(c);
      }
    }
  }
  for (std::size_t i = 0; i < options_.dateParts.size() && i < 4; ++i)
    if ((parts_[i] = columnOf(row, options_.dateParts[i])) < 0) return options_.dateParts[i];
  struct Named {
    const std::string& name;
    int& column;
  };
  // Each pair ties a name to the member that takes its index. Named holds references, so the
  // loop's copies still write to the members.
  for (Named n : {Named{options_.direction, direction_}, Named{options_.speed, speed_},
                  Named{options_.temperature, temperature_}, Named{options_.ceiling, ceiling_},
                  Named{options_.totalCover, totalCover_}, Named{options_.opaqueCover, opaqueCover_}}) {
    if (n.name.empty()) continue;
    if ((n.column = columnOf(row, n.name)) < 0) return n.name;
  }
  return {};
}

std::string_view GenericCsvReader::value(const CsvRows& row, int column) const {
  if (column < 0 || std::size_t(column) >= row.size()) return {};
  const std::string_view v = trimBlanks(row.field(std::size_t(column)));
  // The match is on the trimmed text, not on the number: "-9999" in the list does not cover a
  // field "-9999.0".
  for (const std::string& m : options_.missing)
    if (v == trimBlanks(m)) return {};
  return v;
}

LineResult GenericCsvReader::readRow(const CsvRows& row, Report& report) {
  // The highest index decides for the whole row: with the speed in column 5, a row of five fields
  // is refused even if its time could be read.
  int needed = std::max({direction_, speed_, temperature_, ceiling_, totalCover_, opaqueCover_, parts_[0],
                         parts_[1], parts_[2], parts_[3]});
  for (int c : timeColumns_) needed = std::max(needed, c);
  if (std::size_t(needed) >= row.size()) return {LineKind::Unreadable, "fewer fields than the columns named"};

  std::optional<CivilTime> t;
  if (!timeColumns_.empty()) {
    joined_.clear();
    for (std::size_t i = 0; i < timeColumns_.size(); ++i) {
      if (i > 0) joined_ += ' ';
      joined_ += trimBlanks(row.field(std::size_t(timeColumns_[i])));
    }
    // The time is taken from the fields directly, not through value(), so the texts for missing
    // values do not apply to it.
    t = parseTime(options_.timeFormat, joined_);
    if (!t) return {LineKind::Unreadable, "the time does not match its format"};
  } else {
    int v[4];
    for (int i = 0; i < 4; ++i) {
      const auto d = parseDecimal(row.field(std::size_t(parts_[i])));
      const auto whole = d ? wholeValue(*d) : std::nullopt;
      if (!whole) return {LineKind::Unreadable, "a date part is not a whole number"};
      v[i] = *whole;
    }
    t = CivilTime{v[0], v[1], v[2], v[3], 0, 0};
    if (!isValid(*t)) return {LineKind::Unreadable, "invalid date and hour"};
  }

  // Reset only once the time is known to be good: an unreadable row leaves the caller's report as
  // it was, and a readable one inherits nothing from the row before.
  report = Report{};
  report.setTime(*t);
  report.station = options_.station;
  HourFields& f = report.fields;
  const auto number = [&](int column) { return parseDecimal(value(row, column)); };

  std::optional<int> direction, knots;
  // From here on a value that does not parse only leaves its own field unset; the row still counts
  // as a report.
  if (const auto d = number(direction_)) direction = directionCode(*d);
  if (const auto s = number(speed_)) knots = knotsFrom(*s, options_.speedUnit);
  setWind(f, direction, knots);
  if (const auto d = number(temperature_)) f.temperature = fahrenheitFrom(*d, options_.temperatureUnit);
  if (const auto d = number(ceiling_)) f.ceiling = ceilingFrom(*d, options_.ceilingUnit);
  if (const auto d = number(totalCover_)) f.totalCover = tenthsFrom(*d, options_.coverUnit);
  if (const auto d = number(opaqueCover_)) f.opaqueCover = tenthsFrom(*d, options_.coverUnit);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
