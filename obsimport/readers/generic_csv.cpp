/*
 * Turns rows split by CsvRows into reports, finding each column by the name the options give it.
 * genericCsvProblem judges the options alone; readHeader resolves the names to column indexes and
 * notes the field count, and readRow reads through those indexes, so it needs a readHeader that
 * returned nothing. The reader holds the options by reference, so they must outlive it. The list
 * of texts that are not numbers is emptied at the start of each row.
 */
#include "obsimport/readers/generic_csv.h"

#include "obsimport/readers/time_format.h"
#include "obsimport/report/civil_time.h"
#include "obsimport/report/decimal.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {

// Both names are trimmed before the exact comparison; of two columns with the same name the first
// is taken.
std::optional<std::size_t> columnOf(const CsvRows& row, std::string_view name) {
  name = trimBlanks(name);
  for (std::size_t i = 0; i < row.size(); ++i)
    if (trimBlanks(row.field(i)) == name) return i;
  return std::nullopt;
}

// Keeps empty pieces, so `DATE,,TIME` gives three names and the caller can refuse the empty one.
// The names are views into the given text.
std::vector<std::string_view> splitNames(std::string_view names) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t comma = names.find(',');
    out.push_back(names.substr(0, comma));
    if (comma == std::string_view::npos) return out;
    names.remove_prefix(comma + 1);
  }
}

bool blank(std::string_view name) {
  return trimBlanks(name).empty();
}

}  // namespace

std::optional<std::string> genericCsvProblem(const GenericCsvOptions& o) {
  if (!o.time.empty()) {
    for (std::string_view name : splitNames(o.time))
      if (blank(name)) return "--time: a column name is empty in \"" + o.time + "\"";
    if (auto problem = timeFormatProblem(o.timeFormat)) return "--time-format: " + *problem;
  } else if (!o.dateParts.empty()) {
    if (o.dateParts.size() != 4)
      return std::string("--date-parts: four column names are needed, YEAR,MONTH,DAY,HOUR");
    for (const std::string& name : o.dateParts)
      if (blank(name))
        return std::string(
            "--date-parts: a column name is empty; four are needed, YEAR,MONTH,DAY,HOUR");
  }
  if (blank(o.direction)) return std::string("a generic CSV needs --dir");
  if (blank(o.speed)) return std::string("a generic CSV needs --speed");
  if (o.decimalMark != '.' && o.decimalMark != ',')
    return std::string("--decimal: . or , is needed");
  // With `,` for both, an unquoted `3,5` would be cut into two fields before any number is parsed.
  if (o.decimalMark == o.delimiter)
    return std::string("the decimal mark (--decimal) and the delimiter (--delimiter) are both ") +
           o.decimalMark + "; they must differ";
  return std::nullopt;
}

std::optional<std::string> GenericCsvReader::readHeader(const CsvRows& row) {
  fieldCount_ = row.size();
  timeColumns_.clear();
  if (!options_.time.empty()) {
    // A column of that very name, else the comma-separated names.
    if (const Column whole = columnOf(row, options_.time)) {
      timeColumns_.push_back(*whole);
    } else {
      for (std::string_view name : splitNames(options_.time)) {
        const Column c = columnOf(row, name);
        // The columns not yet looked up keep what they had, so no row may be read after this.
        if (!c) return std::string(trimBlanks(name));
        timeColumns_.push_back(*c);
      }
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    parts_[i].reset();
    if (i >= options_.dateParts.size()) continue;
    if (!(parts_[i] = columnOf(row, options_.dateParts[i]))) return options_.dateParts[i];
  }
  struct Named {
    const std::string& name;
    Column& column;
  };
  // An empty option leaves its column unset, which number() then gives as missing; a name given
  // but not in the header fails the whole header.
  for (Named n :
       {Named{options_.direction, direction_}, Named{options_.speed, speed_},
        Named{options_.temperature, temperature_}, Named{options_.ceiling, ceiling_},
        Named{options_.totalCover, totalCover_}, Named{options_.opaqueCover, opaqueCover_}}) {
    n.column.reset();
    if (n.name.empty()) continue;
    if (!(n.column = columnOf(row, n.name))) return n.name;
  }
  return std::nullopt;
}

// Nothing for an empty field, a missing text or a column not read; a text
// that is not a number is missing too, and noted.
std::optional<Decimal> GenericCsvReader::number(const CsvRows& row, Column column,
                                                const char* role) {
  if (!column) return std::nullopt;
  const std::string_view v = trimBlanks(row.field(*column));
  if (v.empty()) return std::nullopt;
  // Compared as text before any parsing: a missing text `-999` does not match `-999.0`, which goes
  // on to be parsed as a number.
  for (const std::string& m : options_.missing)
    if (v == trimBlanks(m)) return std::nullopt;
  const auto d = parseDecimal(v, options_.decimalMark);
  if (!d) notNumbers_.push_back({role, std::string(v)});
  return d;
}

LineResult GenericCsvReader::readRow(const CsvRows& row, Report& report) {
  notNumbers_.clear();
  if (row.size() != fieldCount_)
    return {LineKind::Unreadable, "not as many fields as the header row"};

  std::optional<CivilTime> t;
  if (!timeColumns_.empty()) {
    joined_.clear();
    for (std::size_t i = 0; i < timeColumns_.size(); ++i) {
      // `2021-03-04` and `15:00` become `2021-03-04 15:00`, which the time format must match as
      // one text.
      if (i > 0) joined_ += ' ';
      joined_ += trimBlanks(row.field(timeColumns_[i]));
    }
    t = parseTime(options_.timeFormat, joined_);
    if (!t) return {LineKind::Unreadable, "the time does not match its format"};
  } else {
    int v[4];
    for (int i = 0; i < 4; ++i) {
      const auto d =
          parts_[i] ? parseDecimal(row.field(*parts_[i]), options_.decimalMark) : std::nullopt;
      const auto whole = d ? wholeValue(*d) : std::nullopt;
      if (!whole) return {LineKind::Unreadable, "a date part is not a whole number"};
      v[i] = *whole;
    }
    // The four parts are checked together, since 30 is a day of April and not of February; minute
    // and second are zero.
    t = CivilTime{v[0], v[1], v[2], v[3], 0, 0};
    if (!isValid(*t)) return {LineKind::Unreadable, "invalid date and hour"};
  }

  // The caller's report is overwritten only once the time holds, so an unreadable row leaves it as
  // it was.
  report = Report{};
  report.setTime(*t);
  report.station = options_.station;
  HourFields& f = report.fields;

  std::optional<int> direction, knots;
  const auto degrees = number(row, direction_, "direction");
  const auto speed = number(row, speed_, "speed");
  if (degrees) direction = directionCode(*degrees);
  if (speed) knots = knotsFrom(*speed, options_.speedUnit);
  setWind(f, direction, knots);
  // `direction` is set only when `degrees` is, so the dereference holds; the source's own value is
  // kept only when it gave a code.
  if (direction) f.source.degrees = wholeDegrees(*degrees);
  if (knots) f.source.speed = *speed;
  f.source.unit = options_.speedUnit;
  if (const auto d = number(row, temperature_, "temperature"))
    f.temperature = fahrenheitFrom(*d, options_.temperatureUnit);
  if (const auto d = number(row, ceiling_, "ceiling"))
    f.ceiling = ceilingFrom(*d, options_.ceilingUnit);
  if (const auto d = number(row, totalCover_, "total cover"))
    f.totalCover = tenthsFrom(*d, options_.coverUnit);
  if (const auto d = number(row, opaqueCover_, "opaque cover"))
    f.opaqueCover = tenthsFrom(*d, options_.coverUnit);
  return {LineKind::Report, ""};
}

}  // namespace obsimport
