/*
 * Prints the Weibull fits of a wind table, by sector and panel, as text, CSV or JSON. weibullOf
 * computes the whole answer first; the writers then only convert units, round and lay out. rowText
 * serves text and CSV, rowJson the JSON, and both take the state of a fit from stateText, so the
 * wording agrees. runWeibull relies on checkWeibullOptions having set options.format.
 */
#include "windclim/app/weibull_command.h"

#include <CLI/CLI.hpp>

#include "windclim/answers/weibull_answer.h"
#include "windclim/app/answer_output.h"
#include "windclim/app/options.h"
#include "windclim/app/standard_output.h"
#include "windclim/output/table_report.h"
#include "windclim/output/table_text.h"
#include "windclim/output/text_columns.h"

namespace windclim {
namespace {

// Shared by the state of a row and the note in weibullText that explains it, so the two cannot
// drift apart.
constexpr const char* kTooFew = "too few hours";

// The views point at string literals, so they stay valid after the return. Fitted leaves the
// switch and shares the final return.
std::string_view stateText(FitState state) {
  switch (state) {
    case FitState::TooFewHours:
      return kTooFew;
    case FitState::NoFit:
      return "no fit";
    case FitState::Fitted:
      break;
  }
  return "fitted";
}

// The columns of a row after its sector: hours, frequency, A, k, mean,
// power density, and the state of the fit when there is none.
TextRow rowText(const WindTable& table, const WeibullRow& row, bool csv) {
  const auto speed = [&](const std::optional<double>& mps) {
    return mps ? fixedText(inUnits(table, *mps), 2) : std::string(csv ? "" : "-");
  };
  // Eight cells in each case, to match the text header and, after the panel, the CSV header.
  TextRow r{row.sector, countText(row.eighths), percentText(row.frequency, csv)};
  if (row.fit) {
    // Only the scale A is a speed and is converted; the shape k has no unit.
    r.insert(r.end(), {fixedText(inUnits(table, row.fit->scale), 2), fixedText(row.fit->shape, 3)});
  } else {
    r.insert(r.end(), 2, csv ? "" : "-");
  }
  // Mean speed and power density have their own optionals, apart from the fit, so a row without A
  // and k can still show them.
  r.push_back(speed(row.meanSpeed));
  r.push_back(row.powerDensity ? fixedText(*row.powerDensity, 1) : std::string(csv ? "" : "-"));
  // CSV names the state on each row. The text names it only where the fit is lacking, and a fitted
  // row ends in a blank cell under the untitled last column.
  r.push_back(csv || !row.fit ? std::string(stateText(row.state)) : std::string());
  return r;
}

// The state is always given under "fit", which tells a reader why A and k are null.
AnswerJson rowJson(const WindTable& table, const WeibullRow& row) {
  AnswerJson j;
  j["sector"] = row.sector;
  j["hours"] = hoursJson(row.eighths);
  j["frequency"] = percentJson(row.frequency);
  j["fit"] = stateText(row.state);
  j["A"] = row.fit ? fixedJson(inUnits(table, row.fit->scale), 4) : AnswerJson();
  j["k"] = row.fit ? fixedJson(row.fit->shape, 4) : AnswerJson();
  j["mean_speed"] = row.meanSpeed ? fixedJson(inUnits(table, *row.meanSpeed), 4) : AnswerJson();
  j["power_density"] = row.powerDensity ? fixedJson(*row.powerDensity, 2) : AnswerJson();
  return j;
}

}  // namespace

void addWeibullOptions(CLI::App& sub, WeibullOptions& options) {
  addAnswerFormatOption(sub, options.format);
}

void checkWeibullOptions(const CLI::App&, RunOptions& options) {
  options.format = answerFormatOf(options.weibull.format);
}

std::string weibullText(const WindTable& table, const WeibullAnswer& answer) {
  const std::string units(nameOf(table.shape.units));
  std::string out = tableHeading(table) + speedsNote(table, answer.from);
  // The air density in this note is written out, while weibullJson takes kAirDensity, so a change
  // of the constant has to be made here too. The fewest hours come from their constant.
  out +=
      "Fit: A and k give the observed mean of u^3 and share of hours above the mean speed; "
      "calms left out\n"
      "Power density: 0.5 rho mean(u^3), rho 1.225 kg/m3; frequencies of the usable hours; " +
      std::string(kTooFew) + ": fewer than " + std::to_string(kFewestWeibullHours) + "\n";
  for (const WeibullPanel& p : answer.panels) {
    // Usable hours are kept in eighths and go through countText; calm hours are a whole count.
    out += "\nPanel " + p.key + ": " + countText(p.usableEighths) + " usable hours, calm " +
           std::to_string(p.calm) + " (" + percentText(calmPercent(p), false) + " %)\n";
    std::vector<TextRow> rows{
        {"sector", "hours", "freq %", "A " + units, "k", "mean " + units, "power W/m2", ""}};
    forEachRow(p, [&](const WeibullRow& row) { rows.push_back(rowText(table, row, false)); });
    out += alignedColumns(rows);
  }
  return out;
}

std::string weibullCsv(const WindTable& table, const WeibullAnswer& answer) {
  AnswerCsv csv("panel,sector,hours,frequency,A,k,mean_speed,power_density,fit");
  for (const WeibullPanel& p : answer.panels) {
    forEachRow(p, [&](const WeibullRow& row) { csv.line(p.key, rowText(table, row, true)); });
    // Calms are left out of the fits, so their row ends after the share and has no parameters to
    // give.
    csv.line(p.key, {"calm", std::to_string(p.calm), percentText(calmPercent(p), true)});
  }
  return csv.text();
}

std::string weibullJson(const WindTable& table, const WeibullAnswer& answer) {
  AnswerJson j = answerJsonHead(table, "windclim-weibull/1", answer.from);
  // The density and the threshold go out with the results, so a reader can see what the power
  // densities and the missing fits rest on.
  j["air_density"] = kAirDensity;
  j["fewest_hours"] = kFewestWeibullHours;
  AnswerJson panels = AnswerJson::array();
  for (const WeibullPanel& p : answer.panels) {
    AnswerJson panel;
    panel["key"] = p.key;
    addCalmJson(panel, p);
    addRowsJson(panel, p, [&](const WeibullRow& row) { return rowJson(table, row); });
    panels.push_back(panel);
  }
  j["panels"] = panels;
  return j.dump(2) + "\n";
}

int runWeibull(const RunOptions& options, const WindTable& table, std::ostream& err) {
  const WeibullAnswer answer = weibullOf(table);
  // Picks the writer by the checked format; the answer is complete before any of it is written.
  const auto writer = writerFor(options.format, &weibullText, &weibullCsv, &weibullJson);
  return writeStandardOutput(writer(table, answer), "the Weibull fits", err);
}

}  // namespace windclim
