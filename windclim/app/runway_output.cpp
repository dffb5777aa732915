/*
 * Renders one coverage answer as aligned text, CSV or JSON, in strings that the caller prints.
 * runwayOutput picks the writer, and all three walk the panels and their limits and take the
 * entries of each limit from entriesOf, so roles and order agree between the formats. Coverages
 * are matched with headings and limits by index alone, so the coverage must have been computed
 * from the question in the same options.
 */
#include "windclim/app/runway_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "windclim/app/answer_output.h"
#include "windclim/output/table_text.h"
#include "windclim/output/text_columns.h"
#include "windclim/tally/text_list.h"

namespace windclim {
namespace {

using Json = nlohmann::ordered_json;
using Row = TextRow;

// Covered hours: whole by the observations, a share of hours by the table.
std::string hoursText(double hours, CoverageMethod method) {
  return fixedText(hours, method == CoverageMethod::Observations ? 0 : 2);
}

// Empty when there are no usable hours to take a share of; the text writer then prints a dash and
// the CSV an empty field.
std::string percentOf(const Coverage& c) {
  const auto percent = c.percent();
  return percent ? fixedText(*percent, 2) : std::string();
}

// The usable hours as the table counts them, in whole eighths.
std::string usableText(const PanelCoverage& p) {
  // usable is a double, so it is rounded back to a whole count of eighths: 12.375 hours are 99
  // eighths.
  return countText(std::llround(p.usable * double(kEighths)));
}

// yes, no, or nothing without usable hours.
std::string meetsText(const Coverage& c) {
  if (!c.percent()) return {};
  return c.meets95() ? "yes" : "no";
}

// These words are values in the CSV and the JSON, so a change here changes both formats.
const char* methodName(CoverageMethod method) {
  return method == CoverageMethod::Observations ? "observations" : "table";
}

std::string methodText(CoverageMethod method, const WindTable& t, SpeedUnit unit) {
  if (method == CoverageMethod::Observations) {
    return "Method: observations, each hour's own speed and direction (ten-degree codes at the "
           "code's direction)\n";
  }
  std::string out =
      "Method: table, the template method (the table has no sample of the hours' own winds):\n"
      "  each cell's hours spread evenly over its area in the polar diagram, the share within\n"
      "  each crosswind band exact; the open class up to the largest speed counted";
  // The largest speed is optional; without it the sentence simply ends before the parenthesis.
  if (t.maxSpeed)
    out += " (" + fixedText(valueIn(*t.maxSpeed, unit), 2) + " " + std::string(nameOf(unit)) + ")";
  return out + "\n";
}

// One entry of each panel and limit: a runway, the system, or the best heading.
struct Entry {
  // One of "runway", "system", "best" and "system+best". The text writer chooses its columns by
  // these words, and CSV and JSON print them as they are.
  std::string role;
  std::optional<double> heading;  // none of the system, or of no best heading
  Coverage coverage;
  std::string headingName() const { return heading ? headingText(*heading) : std::string(); }
};

// Lists the runways in the order of the options, then the system, then the best heading. Two
// headings with --best give runway, runway, system, system+best; one heading without it gives a
// single entry. The roles depend on the options alone, so the limits of a panel all have the same
// ones.
std::vector<Entry> entriesOf(const RunwayOptions& o, const LimitCoverage& c) {
  const std::vector<double>& headings = o.question.headings;
  std::vector<Entry> entries;
  for (std::size_t r = 0; r < headings.size(); ++r) {
    // Needs one coverage in c.runways for each heading of the question, in the same order.
    entries.push_back({"runway", headings[r], c.runways[r]});
  }
  // A system of one runway would only repeat that runway's numbers, so it is left out.
  if (headings.size() > 1) entries.push_back({"system", std::nullopt, c.system});
  if (o.question.best) {
    // The best heading belongs to one limit and may differ at the next. The entry is added even
    // when there is none, so that the rows keep their number of columns.
    std::optional<double> best;
    if (c.bestHeading) best = *c.bestHeading;
    entries.push_back({headings.empty() ? "best" : "system+best", best, c.best});
  }
  return entries;
}

// Tests firstHour alone and then reads both, so the table must set the two together.
std::string periodText(const WindTable& t) {
  return t.firstHour ? hourText(*t.firstHour) + " to " + hourText(*t.lastHour) : "none";
}

// Writes a preamble that describes the question and the data, then one table per panel with a row
// for each limit.
std::string text(const RunwayOptions& o, const WindTable& t, const RunwayCoverage& coverage) {
  const std::string unit(nameOf(o.question.unit));
  std::string limits, stations, runways;
  for (const Speed& l : o.limits) appendItem(limits, decimalText(l), ", ");
  for (const std::int32_t s : t.stations) {
    char number[16];
    // Pads the number with zeros to five digits, 3772 to "03772"; the buffer has room for any
    // 32-bit value with its sign.
    std::snprintf(number, sizeof number, "%05d", s);
    appendItem(stations, number, ", ");
  }
  for (std::size_t r = 0; r < o.question.headings.size(); ++r) {
    std::string runway = headingText(o.question.headings[r]);
    // The magnetic heading is shown as the user typed it, beside the true one computed from it.
    if (o.declination) runway += " (magnetic " + o.runwayTexts[r] + ")";
    appendItem(runways, runway, ", ");
  }
  std::string out = "Runway wind coverage\n";
  out += methodText(coverage.method, t, o.question.unit);
  out += "Stations: " + (stations.empty() ? "none given" : stations) + "\n";
  out += "Period: " + periodText(t) + "\n";
  out += "Crosswind limits (" + unit + "): " + limits + "\n";
  if (!runways.empty()) {
    out += "Runways (true heading of the line): " + runways;
    if (o.declination) out += "; declination " + o.declinationText + " (east positive)";
    out += "\n";
  }
  if (o.question.best) {
    out +=
        o.question.headings.empty()
            ? "Best: the whole-degree heading (000-179) of the largest coverage\n"
            : "Best: the whole-degree heading (000-179) that, added to the system, covers most\n";
  }
  out +=
      "Coverage: percent of the usable hours (directional, calm and variable); * marks 95 % or "
      "more\n";
  for (const PanelCoverage& p : coverage.panels) {
    out += "\nPanel " + p.key + ": " + usableText(p) + " usable hours\n";
    std::vector<Row> rows;
    Row header{"limit"};
    // The header is built from the first limit's entries, which stand for those of the other
    // limits; without limits front() must not be called.
    if (!p.limits.empty()) {
      for (const Entry& e : entriesOf(o, p.limits.front())) {
        if (e.role == "runway") header.push_back(e.headingName());
        if (e.role == "system") header.push_back("system");
        // A best entry takes two columns, heading and coverage, where a runway or the system takes
        // one. The row loop below has to push the same two in this order.
        if (e.role == "best") header.insert(header.end(), {"best", "coverage"});
        if (e.role == "system+best") header.insert(header.end(), {"best", "with best"});
      }
    }
    rows.push_back(header);
    for (std::size_t l = 0; l < p.limits.size(); ++l) {
      Row row{decimalText(o.limits[l])};
      for (const Entry& e : entriesOf(o, p.limits[l])) {
        if (e.role == "best" || e.role == "system+best") row.push_back(e.headingName());
        const std::string percent = percentOf(e.coverage);
        // One character follows the number in either case, "97.31*" or "88.02 ", so the mark does
        // not change the width of a cell.
        row.push_back(percent.empty() ? "- " : percent + (e.coverage.meets95() ? "*" : " "));
      }
      rows.push_back(row);
    }
    out += alignedColumns(rows);
  }
  return out;
}

// One line per panel, limit and entry. The method, the unit and the usable hours are repeated on
// each, so a line can be read by itself; stations and period appear only in the other two formats.
std::string csv(const RunwayOptions& o, const RunwayCoverage& coverage) {
  const std::string unit(nameOf(o.question.unit));
  std::string out =
      "panel,method,units,limit,role,heading,covered_hours,usable_hours,coverage_percent,meets_"
      "95\n";
  for (const PanelCoverage& p : coverage.panels) {
    for (std::size_t l = 0; l < p.limits.size(); ++l) {
      for (const Entry& e : entriesOf(o, p.limits[l])) {
        out += p.key + "," + methodName(coverage.method) + "," + unit + "," +
               decimalText(o.limits[l]) + "," + e.role + "," + e.headingName() + "," +
               hoursText(e.coverage.covered, coverage.method) + "," + usableText(p) + "," +
               percentOf(e.coverage) + "," + meetsText(e.coverage) + "\n";
      }
    }
  }
  return out;
}

// Rounds the number itself, not its text: 97.3149 at two decimals goes through 9731.49 and 9731 to
// 97.31. It returns Json so that it can stand in a conditional opposite Json(nullptr).
Json rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// ordered_json keeps the keys in the order of insertion, so the order of these assignments is the
// order in the output.
std::string json(const RunwayOptions& o, const WindTable& t, const RunwayCoverage& coverage) {
  Json j;
  j["schema"] = "windclim-runway/1";
  j["method"] = methodName(coverage.method);
  j["stations"] = t.stations;
  j["period"] = t.firstHour
                    ? Json{{"first", hourText(*t.firstHour)}, {"last", hourText(*t.lastHour)}}
                    : Json(nullptr);
  j["units"] = nameOf(o.question.unit);
  // Limits are plain numbers here, from question.limits, where text and CSV print the decimals of
  // o.limits.
  j["limits"] = o.question.limits;
  j["runways"] = Json::array();
  // Six decimals drop the tiny residue that adding a declination can leave in a double.
  for (const double h : o.question.headings) j["runways"].push_back(rounded(h, 6));
  j["declination"] = o.declination ? Json(*o.declination) : Json(nullptr);
  j["best"] = o.question.best;
  j["panels"] = Json::array();
  for (const PanelCoverage& p : coverage.panels) {
    Json panel{{"key", p.key}, {"usable_hours", p.usable}, {"limits", Json::array()}};
    for (std::size_t l = 0; l < p.limits.size(); ++l) {
      Json limit{{"limit", o.question.limits[l]}, {"coverage", Json::array()}};
      for (const Entry& e : entriesOf(o, p.limits[l])) {
        const auto percent = e.coverage.percent();
        limit["coverage"].push_back(
            {{"role", e.role},
             {"heading", e.heading ? rounded(*e.heading, 6) : Json(nullptr)},
             {"covered_hours", rounded(e.coverage.covered, 2)},
             {"coverage_percent", percent ? rounded(*percent, 2) : Json(nullptr)},
             {"meets_95", percent ? Json(e.coverage.meets95()) : Json(nullptr)}});
      }
      panel["limits"].push_back(limit);
    }
    j["panels"].push_back(panel);
  }
  return j.dump(2) + "\n";
}

}  // namespace

std::string headingText(double degrees) {
  const double line = runwayLine(degrees);
  // A line within 1e-9 of a whole degree is printed as whole. Adding 1000 and dropping the first
  // digit pads it: 7 gives 1007 and then "007". The fmod matters just below 180, where rounding up
  // gives 180, which is the line "000".
  if (std::abs(line - std::round(line)) < 1e-9) {
    return fixedText(std::fmod(std::round(line), 180.0) + 1000, 0).substr(1);
  }
  std::string text = degreesText(line);
  // Pads the whole part to three digits: one digit gets "00", two get "0", so 93.5 becomes
  // "093.5".
  if (line < 100) text.insert(0, line < 10 ? "00" : "0");
  return text;
}

std::string runwayOutput(const RunwayOptions& options, const WindTable& table,
                         const RunwayCoverage& coverage, OutputFormat format) {
  switch (format) {
    case OutputFormat::Csv:
      return csv(options, coverage);
    case OutputFormat::Json:
      return json(options, table, coverage);
    // Text leaves the switch for the return below, so the function has a result on all paths, and
    // without a default label compilers can warn about a format added later.
    case OutputFormat::Text:
      break;
  }
  return text(options, table, coverage);
}

}  // namespace windclim
