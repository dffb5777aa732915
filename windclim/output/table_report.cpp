/*
 * Prints a table as a heading followed by one aligned block per panel. The heading can be had
 * alone; the full report calls it first and then appends the panels in table order. Each block is
 * collected as rows of text cells, with sums taken along the way, and aligned only at the end,
 * when the width of every column is known.
 */
#include "windclim/output/table_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "windclim/output/table_text.h"
#include "windclim/output/text_columns.h"
#include "windclim/tally/text_list.h"

namespace windclim {
namespace {

using Row = TextRow;

// An absent window means no restriction, hence "all".
std::string windowOrAll(const std::optional<Window>& window, int digits) {
  return window ? windowText(*window, digits) : "all";
}

}  // namespace

// Optional parts of the table either get a wording of their own, such as "none given", or drop
// their line, as the largest speed does.
std::string tableHeading(const WindTable& t) {
  const TableShape& shape = t.shape;
  std::string stations;
  for (const std::int32_t s : t.stations) {
    char text[16];
    // Station numbers are padded with zeros to five digits: 123 prints as "00123".
    std::snprintf(text, sizeof text, "%05d", s);
    appendItem(stations, text, ", ");
  }
  std::string out = "Stations: " + (stations.empty() ? "none given" : stations) + "\n";
  // Only the first hour is tested before both are read, so a table must have both hours set or
  // neither.
  out +=
      "Hours: " + (t.firstHour ? hourText(*t.firstHour) + " to " + hourText(*t.lastHour) : "none") +
      "\n";
  std::string sources;
  for (const std::string& s : t.sources) appendItem(sources, s, ", ");
  out += "Sources: " + sources + "\n";
  if (t.selection) {
    const TableSelection& s = *t.selection;
    out += "Selection: years " + windowOrAll(s.hours.years, 4) + ", months " +
           windowOrAll(s.hours.months, 2) + ", hours " + windowOrAll(s.hours.hours, 2) +
           ", calm below " +
           (s.calmBelow ? decimalText(*s.calmBelow) + " " + std::string(nameOf(shape.units))
                        : std::string("none")) +
           "\n";
  } else {
    out += "Selection: differs between the tables merged\n";
  }
  out += "Directions: " + std::string(nameOf(t.resolution)) + "; " + std::to_string(shape.sectors) +
         " sectors, split " + std::string(nameOf(shape.split)) + "\n";
  std::string classes;
  for (std::size_t k = 0; k < shape.classes.count(); ++k) {
    appendItem(classes, classLabel(shape.classes, k), ", ");
  }
  out += "Speed classes (" + std::string(nameOf(shape.units)) + "): " + classes + "\n";
  // The whole is 10^8 because 100 percent is 10000 hundredths and 1000 per mille is 10000 tenths.
  // A sector of 12.50 percent with a bin of 200.0 per mille counts 1250 x 2000 = 2500000, or 2.5
  // percent.
  if (shape.relative) {
    out +=
        "Counts: relative frequencies of a frequency file, 10^8 the whole (percent of the "
        "sector in hundredths times per mille of the bin in tenths)\n";
  }
  // The speed is shown twice: rounded in the table's units, then as an exact decimal in the unit
  // it was measured in.
  if (t.maxSpeed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", valueIn(*t.maxSpeed, shape.units));
    out += "Largest speed counted: " + std::string(text) + " " + std::string(nameOf(shape.units)) +
           " (" + decimalText(*t.maxSpeed) + " " + std::string(nameOf(t.maxSpeed->unit)) + ")\n";
  }
  return out;
}

namespace {

// Every row has three leading cells, one cell per class and two closing cells for total and
// percentage; a row of another length would shift its figures under the wrong headings.
std::string panelText(const WindTable& t, const PanelCounts& p) {
  const TableShape& shape = t.shape;
  const SectorLayout layout(shape.sectors, shape.split);
  const std::size_t classes = shape.classes.count();
  const std::int64_t usable = p.usableEighths();
  std::string out = "\nPanel " + p.key + ": " + countText(p.hoursEighths()) + " hours, " +
                    countText(usable) + " usable (directional, calm and variable)\n";
  std::vector<Row> rows;
  Row header{"sector", "from", "to"};
  for (std::size_t k = 0; k < classes; ++k) header.push_back(classLabel(shape.classes, k));
  header.insert(header.end(), {"total", "%"});
  rows.push_back(header);
  // Class sums gather over the sectors while the rows are built, and are printed below as the
  // directional row.
  std::vector<std::int64_t> classTotals(classes, 0);
  for (std::int32_t s = 0; s < shape.sectors; ++s) {
    Row row{layout.nameOf(s), degreesText(layout.fromDegrees(s)), degreesText(layout.toDegrees(s))};
    std::int64_t total = 0;
    for (std::size_t k = 0; k < classes; ++k) {
      const std::int64_t n = p.eighths[std::size_t(s) * classes + k];
      row.push_back(countText(n));
      total += n;
      classTotals[k] += n;
    }
    row.insert(row.end(), {countText(total), percentText(total, usable)});
    rows.push_back(row);
  }
  Row totals{"directional", "", ""};
  for (const std::int64_t n : classTotals) totals.push_back(countText(n));
  // The total comes from the panel itself rather than from the class sums above.
  totals.insert(totals.end(),
                {countText(p.directionalEighths()), percentText(p.directionalEighths(), usable)});
  rows.push_back(totals);
  Row variable{"variable", "", ""};
  // Variable hours have a speed but no sector, so they split by class only. They are whole hours
  // and need scaling to eighths just for the percentage.
  for (const std::int64_t n : p.variableByClass) variable.push_back(std::to_string(n));
  variable.insert(variable.end(),
                  {std::to_string(p.variable), percentText(p.variable * kEighths, usable)});
  rows.push_back(variable);
  const auto single = [&](const char* name, std::int64_t n, bool isUsable) {
    // The class cells stay blank, which puts the count under "total".
    Row row(3 + classes, "");
    row[0] = name;
    row.insert(row.end(), {std::to_string(n), isUsable ? percentText(n * kEighths, usable) : ""});
    rows.push_back(row);
  };
  single("calm", p.calm, true);
  // Missing and inconsistent hours lie outside the usable ones, so their percentage cell is blank.
  single("missing", p.missing, false);
  single("inconsistent", p.inconsistent, false);
  return out + alignedColumns(rows);
}

}  // namespace

std::string tableReport(const WindTable& table) {
  std::string out = tableHeading(table);
  for (const PanelCounts& p : table.panels) out += panelText(table, p);
  return out;
}

}  // namespace windclim
