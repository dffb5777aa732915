/*
 * Computes summary statistics from a wind table and prints them as text, CSV or JSON.
 * checkStatsOptions turns the format text into options.format, by which runStats picks one of
 * three writers of the same signature. Each writer goes through the panels and has forEachRow hand
 * it the rows; rowText forms the cells for both text and CSV, rowJson the objects. The writers
 * only build strings, and runStats alone does output.
 */
#include "windclim/app/stats_command.h"

#include <CLI/CLI.hpp>

#include "windclim/answers/wind_stats.h"
#include "windclim/app/answer_output.h"
#include "windclim/app/options.h"
#include "windclim/app/standard_output.h"
#include "windclim/output/table_report.h"
#include "windclim/output/table_text.h"
#include "windclim/output/text_columns.h"

namespace windclim {
namespace {

// The columns of a row: sector, hours, percent, mean, the percentiles, and
// the resultant's direction, speed and steadiness; what a row has not is
// "-" in the text and empty in CSV.
TextRow rowText(const WindTable& table, const StatsRow& row, bool csv) {
  const std::string none = csv ? "" : "-";
  // Speeds are converted to the table's units at this last step, with two decimals here and four
  // in the JSON.
  const auto speed = [&](double mps) { return fixedText(inUnits(table, mps), 2); };
  // A row has eleven cells whatever is lacking: four up to the mean, the percentiles, and three
  // for the resultant. The headers in statsText and statsCsv are literals that rely on this count.
  TextRow r{row.sector, countText(row.eighths), percentText(row.percent, csv)};
  r.push_back(row.mean ? speed(*row.mean) : none);
  // The percentiles are present or absent together, and an absent set still fills its columns. A
  // change to kPercentiles needs the same change in both literal headers.
  for (std::size_t i = 0; i < std::size(kPercentiles); ++i) {
    r.push_back(row.percentiles ? speed((*row.percentiles)[i]) : none);
  }
  if (row.resultant) {
    // A resultant may lack a direction and still have a speed and a steadiness, so only this cell
    // falls back.
    r.push_back(row.resultant->degrees ? std::to_string(*row.resultant->degrees) : none);
    r.push_back(speed(row.resultant->speed));
    r.push_back(fixedText(row.resultant->steadiness, 3));
  } else {
    r.insert(r.end(), 3, none);
  }
  return r;
}

// The same row as an object. What is lacking is null and its key stays, so readers find the same
// keys in each row.
AnswerJson rowJson(const WindTable& table, const StatsRow& row) {
  const auto speed = [&](double mps) { return fixedJson(inUnits(table, mps), 4); };
  AnswerJson j;
  j["sector"] = row.sector;
  j["hours"] = hoursJson(row.eighths);
  j["percent"] = percentJson(row.percent);
  j["mean"] = row.mean ? speed(*row.mean) : AnswerJson();
  AnswerJson percentiles;
  for (std::size_t i = 0; i < std::size(kPercentiles); ++i) {
    // The key comes from the percentile's own number, 90 giving "p90", so the JSON follows
    // kPercentiles without a change here.
    percentiles["p" + std::to_string(kPercentiles[i])] =
        row.percentiles ? speed((*row.percentiles)[i]) : AnswerJson();
  }
  j["percentiles"] = percentiles;
  if (row.resultant) {
    const ResultantWind& w = *row.resultant;
    j["resultant"] = {{"direction", w.degrees ? AnswerJson(*w.degrees) : AnswerJson()},
                      {"speed", speed(w.speed)},
                      {"steadiness", fixedJson(w.steadiness, 4)}};
  } else {
    j["resultant"] = nullptr;
  }
  return j;
}

// The variable hours' share of the usable hours, and the missing hours' of
// all the hours (the calm hours' is every answer's: calmPercent).
std::optional<double> variablePercent(const StatsPanel& p) {
  // The count is in whole hours and the base in eighths, so the count is scaled first: 3 variable
  // hours against 240 usable eighths are 24 of 240, or 10 %.
  return percentOf(p.variable * kEighths, p.usableEighths);
}

std::optional<double> missingPercent(const StatsPanel& p) {
  return percentOf(p.missing * kEighths, p.hoursEighths);
}

// Must tell the same story as the "percentiles" value in statsJson, which tests the same
// condition.
std::string percentilesNote(WindsFrom from) {
  return from == WindsFrom::Sample
             ? "Percentiles: nearest rank of the speeds\n"
             : "Percentiles: interpolated linearly within the speed classes, the open last "
               "class up to the largest speed counted\n";
}

}  // namespace

void addStatsOptions(CLI::App& sub, StatsOptions& options) {
  addAnswerFormatOption(sub, options.format);
}

// Leaves the parsed format in the shared RunOptions, where runStats reads it.
void checkStatsOptions(const CLI::App&, RunOptions& options) {
  options.format = answerFormatOf(options.stats.format);
}

std::string statsText(const WindTable& table, const StatsAnswer& answer) {
  const std::string units(nameOf(table.shape.units));
  std::string out = tableHeading(table) + speedsNote(table, answer.from) +
                    percentilesNote(answer.from) + "Speeds in " + units +
                    " over the usable hours (all: calms as 0; a sector: its hours); the "
                    "resultant of the directional hours\n";
  for (const StatsPanel& p : answer.panels) {
    // Hours and usable hours are kept in eighths and go through countText. The missing share is
    // taken of all hours, the other two of the usable ones, as the wording says.
    out += "\nPanel " + p.key + ": " + countText(p.hoursEighths) + " hours, " +
           countText(p.usableEighths) + " usable; calm " + percentText(calmPercent(p), false) +
           " %, variable " + percentText(variablePercent(p), false) +
           " % of the usable hours; missing " + percentText(missingPercent(p), false) +
           " % of the hours\n";
    // The header is the first row of the same table, so alignedColumns fits it and the data to
    // common widths.
    std::vector<TextRow> rows{{"sector", "hours", "%", "mean", "median", "p90", "p95", "p99",
                               "resultant", "speed", "steadiness"}};
    forEachRow(p, [&](const StatsRow& row) { rows.push_back(rowText(table, row, false)); });
    out += alignedColumns(rows);
  }
  return out;
}

std::string statsCsv(const WindTable& table, const StatsAnswer& answer) {
  AnswerCsv csv(
      "panel,sector,hours,percent,mean,median,p90,p95,p99,resultant_dir,resultant_speed,"
      "steadiness");
  for (const StatsPanel& p : answer.panels) {
    forEachRow(p, [&](const StatsRow& row) { csv.line(p.key, rowText(table, row, true)); });
    // The three closing rows of a panel. Their counts are whole hours, so they are printed with
    // to_string where the sector rows use countText for eighths.
    const struct {
      const char* name;
      std::int64_t count;
      std::optional<double> percent;
    } shares[] = {{"calm", p.calm, calmPercent(p)},
                  {"variable", p.variable, variablePercent(p)},
                  {"missing", p.missing, missingPercent(p)}};
    for (const auto& share : shares) {
      // The share's name stands in the sector column, followed by its count and percentage; there
      // is no speed to give.
      csv.line(p.key, {share.name, std::to_string(share.count), percentText(share.percent, true)});
    }
  }
  return csv.text();
}

std::string statsJson(const WindTable& table, const StatsAnswer& answer) {
  AnswerJson j = answerJsonHead(table, "windclim-stats/1", answer.from);
  j["percentiles"] = answer.from == WindsFrom::Sample ? "nearest rank" : "interpolated in classes";
  // Made an array at once, so that an answer without panels gives [] and not null.
  AnswerJson panels = AnswerJson::array();
  for (const StatsPanel& p : answer.panels) {
    AnswerJson panel;
    panel["key"] = p.key;
    panel["hours"] = hoursJson(p.hoursEighths);
    addCalmJson(panel, p);
    panel["variable"] = p.variable;
    panel["variable_percent"] = percentJson(variablePercent(p));
    panel["missing"] = p.missing;
    panel["missing_percent"] = percentJson(missingPercent(p));
    addRowsJson(panel, p, [&](const StatsRow& row) { return rowJson(table, row); });
    panels.push_back(panel);
  }
  j["panels"] = panels;
  return j.dump(2) + "\n";
}

int runStats(const RunOptions& options, const WindTable& table, std::ostream& err) {
  const StatsAnswer answer = statsOf(table);
  // The writers are passed in the order text, CSV, JSON, and their common signature lets one call
  // below serve all three.
  const auto writer = writerFor(options.format, &statsText, &statsCsv, &statsJson);
  return writeStandardOutput(writer(table, answer), "the statistics", err);
}

}  // namespace windclim
