/*
 * Takes the runway subcommand from its option texts to a printed coverage. addRunwayOptions lets
 * CLI11 store raw texts in a RunwayOptions, checkRunwayOptions turns them into headings, a unit
 * and limits, and runRunway passes the resulting question to runwayCoverage and prints the answer.
 * The check has to run once, after parsing and before the run, because it appends to the
 * question's vectors and the run reads them as they are. A bad value ends in windrose::UsageError.
 */
#include "windclim/app/runway_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "windclim/app/answer_output.h"
#include "windclim/app/options.h"
#include "windclim/app/runway_output.h"
#include "windclim/app/standard_output.h"
#include "windrose/option_values.h"

namespace windclim {
namespace {

// The default crosswind limits in knots: those of the runway classes of
// airport planning practice.
constexpr const char* kDefaultCrosswinds = "10.5,13,16,20";
constexpr std::size_t kMaxCrosswinds = 10;

// A decimal number of degrees from low to high.
double degreesOf(const std::string& option, const std::string& text, double low, double high) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The fixed format takes no exponent, and from_chars skips no leading blanks; comparing `at`
  // with the end refuses trailing characters, as in "90x".
  const auto [at, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // from_chars also reads "nan" and "inf". A NaN would slip through both range comparisons, so
  // isfinite is needed.
  if (text.empty() || error != std::errc() || at != end || !std::isfinite(value) || value < low ||
      value > high) {
    throw windrose::UsageError{option + " " + text + ": expected degrees from " +
                               std::to_string(int(low)) + " to " + std::to_string(int(high))};
  }
  return value;
}

// Splits the list at its commas and keeps the limits strictly ascending: "10.5,13" gives two,
// while "13,13" and "13,10.5" fail at the second piece.
std::vector<Speed> crosswindsOf(const std::string& text, SpeedUnit unit) {
  std::vector<Speed> limits;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::optional<Speed> limit = parseSpeed(rest.substr(0, comma), unit);
    const std::string expected = ": expected limits above 0 and ascending, in " +
                                 std::string(nameOf(unit)) + ", at most six decimals";
    // The order of the tests matters: the limit is dereferenced only once it is known to exist,
    // and back() is reached only when a limit came before.
    if (!limit || limit->count == 0 ||
        (!limits.empty() && compareSpeeds(*limit, limits.back()) <= 0)) {
      throw windrose::UsageError{"--crosswind " + text + expected};
    }
    limits.push_back(*limit);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (limits.size() > kMaxCrosswinds) {
    throw windrose::UsageError{"--crosswind " + text + ": at most " +
                               std::to_string(kMaxCrosswinds) + " limits"};
  }
  return limits;
}

}  // namespace

void addRunwayOptions(CLI::App& sub, RunwayOptions& options) {
  // With allow_extra_args(false) each --runway takes one value, so several runways mean repeating
  // the option.
  sub.add_option("--runway", options.runwayTexts,
                 "true heading of a runway's line, either end (repeatable: a system)")
      ->allow_extra_args(false)
      ->type_name("HDG");
  sub.add_option("--declination", options.declinationText,
                 "the --runway headings are magnetic: true = magnetic + D (east positive)")
      ->type_name("D");
  sub.add_option("--crosswind", options.crosswindText,
                 std::string("crosswind limits, in knots unless --units is given (default ") +
                     kDefaultCrosswinds + ")")
      ->type_name("L1,L2,...");
  sub.add_flag("--best", options.question.best,
               "the whole-degree heading that covers most, alone or added to the --runway system");
  addAnswerFormatOption(sub, options.formatText);
}

void checkRunwayOptions(const CLI::App&, RunOptions& options) {
  RunwayOptions& r = options.runway;
  options.format = answerFormatOf(r.formatText);
  if (r.runwayTexts.empty() && !r.question.best) {
    throw windrose::UsageError{"runway needs --runway HDG (one or more) or --best"};
  }
  if (!r.declinationText.empty()) {
    if (r.runwayTexts.empty())
      throw windrose::UsageError{"--declination converts --runway headings: give them"};
    // Stays unset without the option, which differs from a given 0: the text output shows the
    // magnetic headings and the declination as soon as it is set.
    r.declination = degreesOf("--declination", r.declinationText, -180, 180);
  }
  for (const std::string& text : r.runwayTexts) {
    // A magnetic 90 with declination -5 becomes 85 before runwayLine reduces it to the runway's
    // line.
    const double heading =
        runwayLine(degreesOf("--runway", text, 0, 360) + r.declination.value_or(0));
    // Headings are pushed in the order of runwayTexts, one for one, so index i also finds the
    // earlier text for the message. The tolerance absorbs rounding from adding the declination.
    for (std::size_t i = 0; i < r.question.headings.size(); ++i) {
      if (std::abs(r.question.headings[i] - heading) < 1e-9) {
        throw windrose::UsageError{
            "--runway " + text + ": the line of --runway " + r.runwayTexts[i] +
            " again (either end is the same runway; parallel runways cover alike)"};
      }
    }
    r.question.headings.push_back(heading);
  }
  // The unit in options.shape counts only when --units was really given; otherwise the limits are
  // in knots.
  const bool unitsGiven = std::find(options.shapeOptions.begin(), options.shapeOptions.end(),
                                    "--units") != options.shapeOptions.end();
  r.question.unit = unitsGiven ? options.shape.units : SpeedUnit::Knots;
  r.limits =
      crosswindsOf(r.crosswindText.empty() ? kDefaultCrosswinds : r.crosswindText, r.question.unit);
  // Keeps question.limits parallel to r.limits: the same index gives the number for the
  // computation and the exact decimal for printing.
  for (const Speed& limit : r.limits) r.question.limits.push_back(valueIn(limit, r.question.unit));
}

int runRunway(const RunOptions& options, const WindTable& table, std::ostream& err) {
  const RunwayCoverage coverage = runwayCoverage(table, options.runway.question);
  return writeStandardOutput(runwayOutput(options.runway, table, coverage, options.format),
                             "the coverage", err);
}

}  // namespace windclim
