/*
 * Turns the arguments into a CommandLine in two stages. CLI11 first copies the option values as
 * plain text into local strings; then the helpers here and those of option_values.h turn the
 * strings into typed fields of RoseOptions, throwing UsageError for a value they refuse.
 * parseCommandLine catches the failures of both stages, so the caller reads the outcome from
 * exitStatus: unset means go on, set means stop with that status.
 */
#include "windrose/options.h"

#include <CLI/CLI.hpp>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "windrose/option_values.h"
#include "windrose/sectors.h"

namespace windrose {
namespace {

constexpr std::string_view kDescription =
    "Draws the wind rose of one station and year from observation cards, or\n"
    "writes its table as CSV or JSON, on standard output. The three-line\n"
    "request of wfdist comes on standard input; the card file is the argument\n"
    "(or asked for). Prompts, error pages and warnings go to standard error.";

constexpr std::string_view kFooter =
    "Exit status: 0 when the output was written, 1 when the run ended on an\n"
    "error page, an error report or a failed write, 2 for a usage error.\n"
    "PNG or PDF: windrose CARDS < REQUEST | rsvg-convert -f png -o rose.png\n"
    "See windrose(1).";

std::int32_t sectorsOf(const std::string& text) {
  const auto n = wholeNumber(text);
  if (n && isSectorCount(*n)) return *n;
  throw UsageError{"--sectors " + text +
                   ": the cards give directions in whole codes of 10 degrees, which can be "
                   "neither split nor grouped evenly around north into other counts; use 36 "
                   "(10 degrees) or 12 (30 degrees)"};
}

// Splits at the first dash, and both parts must be whole numbers in full: "22-04" gives {22, 4},
// while "-1-5" has an empty first part and "5--3" a last part of -3, so both are refused. The
// first hour may exceed the last, which is how a range runs past midnight.
HourRange hoursOf(const std::string& text) {
  const std::size_t dash = text.find('-');
  if (dash != std::string::npos) {
    const auto first = wholeNumber(std::string_view(text).substr(0, dash));
    const auto last = wholeNumber(std::string_view(text).substr(dash + 1));
    if (first && last && *first >= 0 && *first <= 24 && *last >= 0 && *last <= 24) {
      return HourRange{*first, *last};
    }
  }
  throw UsageError{"--hours " + text +
                   ": expected H1-H2, two hours 0 to 24 (22-04 runs past midnight)"};
}

CalmLimit calmBelowOf(const std::string& text) {
  if (const auto limit = CalmLimit::parse(text)) return *limit;
  throw UsageError{"--calm-below " + text + ": expected a speed of 0 or more in m/s"};
}

SpeedUnit unitOf(const std::string& text) {
  if (const auto unit = speedUnitNamed(text)) return *unit;
  // The names are needed only for the message and come from the SpeedUnits table, so a unit added
  // there is listed here as well.
  std::string names;
  for (const SpeedUnit& u : SpeedUnits) {
    if (!names.empty()) names += ", ";
    names += u.name;
  }
  throw UsageError{"--units " + text + ": expected one of " + names};
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err) {
  CommandLine result;
  RoseOptions& o = result.options;
  CLI::App app{std::string(kDescription), "windrose"};
  app.get_formatter()->column_width(32);
  app.footer(std::string(kFooter));
  app.set_version_flag("--version", "windrose " WEATHEROBS_VERSION);

  // The options with a preset text go through the same checks as given ones. An empty string
  // stands for an option not given, and its field then keeps the default it has in RoseOptions.
  std::string sectors = "36", units = "m/s", format = "svg", panels, hours, calmBelow;
  std::string century;
  std::string scale = "own";
  std::string cardFile;
  struct TextOption {
    const char* name;
    std::string* value;
    const char* help;
    const char* valueName;
  };
  const std::initializer_list<TextOption> textOptions{
      {"cardfile", &cardFile, "the observation cards (asked for when not given)", "CARDFILE"},
      {"--format", &format, "svg (the picture), csv or json (its table as data)", "svg|csv|json"},
      {"--sectors", &sectors, "petals of 10 or 30 degrees, centred on north (default 36)", "36|12"},
      {"--units", &units, "speed unit of the legend; limits stay m/s (default m/s)",
       "m/s|knots|mph|km/h"},
      {"--panels", &panels, "a rose per month or per season of the window", "months|seasons"},
      {"--scale", &scale, "each panel on its own scale, or all on one (default own)", "own|shared"},
      {"--hours", &hours, "keep the cards of these hours only (22-04 wraps midnight)", "H1-H2"},
      {"--calm-below", &calmBelow, "count every wind below X m/s as calm", "X"},
  };
  // CLI11 keeps a reference to each string and fills it during app.parse, so the strings must
  // outlive that call. A name without dashes, cardfile, makes a positional argument.
  for (const TextOption& t : textOptions) {
    app.add_option(t.name, *t.value, t.help)->type_name(t.valueName);
  }
  app.add_flag("--skip-inconsistent", o.scan.skipInconsistent,
               "leave out, and count, cards whose direction and speed disagree");
  app.add_option("--century", century,
                 "century of the cards' two-digit years (default: 20yy up to this year, "
                 "else 19yy)")
      ->type_name("19|20");

  // CLI11 reports --help and --version by throwing too, and both types derive from
  // CLI::ParseError, so their handlers must stand before the ParseError one; otherwise they would
  // end with status 2 on `err`.
  try {
    app.parse(argc, argv);
    // The first refused value ends the checks, so a run reports one usage error, and the fields
    // converted after it keep their defaults.
    o.sectors = sectorsOf(sectors);
    o.unit = unitOf(units);
    o.format = oneOf<OutputFormat>(
        "--format", format,
        {{"svg", OutputFormat::Svg}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}});
    if (!panels.empty()) {
      o.scan.panels = oneOf<PanelKind>(
          "--panels", panels, {{"months", PanelKind::Months}, {"seasons", PanelKind::Seasons}});
    }
    o.scale = oneOf<PanelScale>("--scale", scale,
                                {{"own", PanelScale::Own}, {"shared", PanelScale::Shared}});
    if (!century.empty())
      o.century = oneOf<std::int32_t>("--century", century, {{"19", 19}, {"20", 20}});
    if (!hours.empty()) o.scan.hours = hoursOf(hours);
    if (!calmBelow.empty()) o.scan.calmBelow = calmBelowOf(calmBelow);
    if (!cardFile.empty()) o.cardFile = cardFile;
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    result.exitStatus = 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    result.exitStatus = 0;
  } catch (const CLI::ParseError& e) {
    err << "windrose: " << e.what() << "\nTry 'windrose --help' for more information.\n";
    result.exitStatus = 2;
  } catch (const UsageError& e) {
    err << "windrose: " << e.message << "\nTry 'windrose --help' for more information.\n";
    result.exitStatus = 2;
  }
  return result;
}

}  // namespace windrose
