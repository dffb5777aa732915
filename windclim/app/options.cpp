/*
 * Turns the arguments into one CommandLine. Most options are first stored as text in strings local
 * to parseCommandLine, some straight in fields of RunOptions; once CLI11 has split the arguments,
 * the texts are converted in an order that matters: the units before the class limits and the calm
 * speed, the station before the generic CSV, and the answers' own checks last. A value that does
 * not fit throws a UsageError, which, like CLI11's own errors, ends as one message and exit status
 * 2. Help and version end the run with status 0.
 */
#include "windclim/app/options.h"

#include <CLI/CLI.hpp>
#include <initializer_list>
#include <limits>
#include <utility>

#include "windclim/rose/rose_picture.h"
#include "windclim/tally/text_list.h"
#include "windrose/option_values.h"

namespace windclim {
namespace {

constexpr const char* kDescription =
    "The wind climate of a station: hours of wind counted by direction sector\n"
    "and speed class, with calm, variable, missing and inconsistent hours.\n"
    "Inputs are recognised by content: observation cards, compressed records,\n"
    "the observations obsimport reads (ISD, ISD-Lite, GHCNh, global-hourly and\n"
    "generic CSV), and windclim's own JSON tables; several inputs are one stream.";

constexpr const char* kFooter =
    "Exit status: 0 when the output was written, 1 when an input failed or the\n"
    "output could not be written, 2 for a usage error. See windclim(1).";

// Runs the parser of a year, month or hour window, passed as a plain function, so that the three
// options fail alike; the text in expected completes the message.
Window windowOf(const std::string& option, const std::string& text,
                std::optional<Window> (*parse)(std::string_view), const char* expected) {
  if (const auto window = parse(text)) return *window;
  throw windrose::UsageError{option + " " + text + ": expected " + expected};
}

// The picture's format: --format, else the extension of -o, else SVG; an
// -o whose extension names no format, or another than --format, is refused.
void parsePictureOptions(RunOptions& o, const std::string& format, const std::string& scale) {
  // An empty name has no extension.
  const std::optional<PictureFormat> ofPath = pictureFormatOfPath(o.output);
  // The two ways of naming a format are compared, not ranked: -o rose.svg with --format png is
  // refused. A name without an extension, such as -o rose, goes with --format png, since ofPath is
  // then empty.
  if (!format.empty()) {
    o.picture = windrose::oneOf<PictureFormat>(
        "--format", format,
        {{"svg", PictureFormat::Svg}, {"png", PictureFormat::Png}, {"pdf", PictureFormat::Pdf}});
    if (ofPath && *ofPath != o.picture) {
      throw windrose::UsageError{"-o " + o.output + ": the extension names " +
                                 std::string(nameOf(*ofPath)) + ", --format " + format};
    }
  } else if (!o.output.empty()) {
    // Without --format the extension is the sole source, so one that names no format is an error
    // here rather than a silent SVG.
    if (!ofPath) {
      throw windrose::UsageError{
          "-o " + o.output +
          ": the extension names no picture format (.svg, .png or .pdf); or give "
          "--format"};
    }
    o.picture = *ofPath;
  }
  if (!scale.empty()) {
    o.scale = windrose::oneOf<windrose::PanelScale>(
        "--scale", scale,
        {{"own", windrose::PanelScale::Own}, {"shared", windrose::PanelScale::Shared}});
  }
}

// An option whose text CLI11 stores through value. The string pointed to is written during
// app.parse, so it has to outlive that call.
struct TextOption {
  const char* name;
  std::string* value;
  const char* help;
  const char* valueName;
};

// The generic CSV's options read and checked as obsimport checks them.
void genericOptionsOf(const CLI::App& table, const std::string& dateParts,
                      const std::string& speedUnit, std::string delimiter,
                      const std::string& decimal, const std::string& skipLines, RunOptions& o) {
  obsimport::GenericCsvOptions& g = o.generic;
  // The condition looks at dateParts, which does not change: it skips the loop for an empty text,
  // and the break after the last name ends it. Y,M,D,H gives four names; a comma at the end gives
  // a last name that is empty.
  for (std::string_view rest = dateParts; !dateParts.empty();) {
    const std::size_t comma = rest.find(',');
    g.dateParts.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // With no time columns named there is no generic CSV to read, so another of its options is
  // refused instead of being passed over.
  if (!g.given()) {
    for (const char* name : {"--time-format", "--dir", "--speed", "--speed-unit", "--delimiter",
                             "--decimal", "--skip-lines", "--missing"}) {
      if (table.count(name) > 0) {
        throw windrose::UsageError{
            std::string(name) + " is an option of a generic CSV: give --time or --date-parts too"};
      }
    }
    return;
  }
  if (!g.time.empty() && !g.dateParts.empty()) {
    throw windrose::UsageError{"--time and --date-parts: give one of them"};
  }
  if (table.count("--speed") > 0 && table.count("--speed-unit") == 0) {
    throw windrose::UsageError{"--speed needs --speed-unit"};
  }
  if (!speedUnit.empty()) {
    g.speedUnit =
        windrose::oneOf<obsimport::SpeedUnit>("--speed-unit", speedUnit,
                                              {{"m/s", obsimport::SpeedUnit::MetresPerSecond},
                                               {"knots", obsimport::SpeedUnit::Knots},
                                               {"mph", obsimport::SpeedUnit::MilesPerHour},
                                               {"km/h", obsimport::SpeedUnit::KilometresPerHour}});
  }
  // Asked by count and not by emptiness, so that a delimiter given as an empty text reaches the
  // size test. The two characters \t, a backslash and a t, become one tab first; otherwise the
  // size test would refuse them.
  if (table.count("--delimiter") > 0) {
    if (delimiter == "\\t") delimiter = "\t";
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\n" || delimiter == "\r") {
      throw windrose::UsageError{"--delimiter: one character is needed"};
    }
    g.delimiter = delimiter[0];
  }
  if (table.count("--decimal") > 0) {
    if (decimal != "." && decimal != ",") throw windrose::UsageError{"--decimal: . or , is needed"};
    g.decimalMark = decimal[0];
  }
  if (!skipLines.empty()) {
    g.skipLines =
        windrose::numberOf("--skip-lines", skipLines, 0, std::numeric_limits<std::int32_t>::max());
  }
  if (const auto problem = obsimport::genericCsvProblem(g)) throw windrose::UsageError{*problem};
  // The station comes from --station, so that option has to be converted before this function is
  // called.
  if (!o.selection.station) throw windrose::UsageError{"a generic CSV needs --station"};
  g.station = *o.selection.station;
}

}  // namespace

// Declares the subcommands, parses and converts. CLI11's parse errors and UsageError do not reach
// the caller: they are caught below and become exitStatus, and the options may then be filled only
// in part.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err) {
  CommandLine result;
  RunOptions& o = result.options;
  CLI::App app{kDescription, "windclim"};
  app.get_formatter()->column_width(34);
  app.footer(kFooter);
  app.set_version_flag("--version", "windclim " WEATHEROBS_VERSION);
  // Exactly one subcommand: a command line that names none is a parse error and ends with status
  // 2.
  app.require_subcommand(1);

  CLI::App* table =
      app.add_subcommand("table", "count the hours of the inputs into a table (text, CSV or JSON)");
  CLI::App* merge =
      app.add_subcommand("merge", "add windclim JSON tables cell by cell (JSON by default)");
  CLI::App* rose = app.add_subcommand(
      "rose", "draw the wind rose of the inputs (SVG on standard output, or -o FILE.svg|png|pdf)");
  CLI::App* runway = app.add_subcommand(
      "runway", "runway wind coverage of the inputs for crosswind limits (text, CSV or JSON)");
  CLI::App* tab = app.add_subcommand(
      "tab", "write the inputs' wind climate as a sector-wise frequency table file");
  CLI::App* weibull =
      app.add_subcommand("weibull", "fit Weibull scale and shape per sector and for all sectors");
  CLI::App* stats = app.add_subcommand(
      "stats", "summary statistics: shares, mean and percentile speeds, the resultant wind");
  // The subcommands that count the hours of their inputs.
  const std::initializer_list<CLI::App*> counting{table, rose, runway, tab, weibull, stats};
  for (CLI::App* sub : {table, merge, rose, runway, tab, weibull, stats}) sub->footer(kFooter);
  addRunwayOptions(*runway, o.runway);
  addTabOptions(*tab, o.tab);
  addWeibullOptions(*weibull, o.weibull);
  addStatsOptions(*stats, o.stats);

  // The counting subcommands share these strings, which works because a run has one subcommand to
  // write them. They hold text, empty when the option is absent, so that bad values get windclim's
  // own messages.
  std::string format, sectors, split, classes, units, calmBelow, years, months, hours, by, station,
      century;
  // merge has a string of its own because its default differs: json here, while an empty format
  // becomes text below.
  std::string mergeFormat = "json";
  std::string roseFormat, scale;
  // merge is not among the counting subcommands: it adds tables whose hours are counted already,
  // so it gets none of the options for counting.
  for (CLI::App* sub : counting) {
    sub->add_option("input", o.inputs, "cards, compressed records or tables ('-': standard input)")
        ->required()
        ->type_name("INPUT...");
  }
  rose->add_option("-o,--output", o.output,
                   "the picture's file (default: standard output); its extension names the "
                   "format")
      ->type_name("FILE");
  rose->add_option("--format", roseFormat, "svg, png or pdf (default: from -o, else svg)")
      ->type_name("svg|png|pdf");
  rose->add_option("--scale", scale, "rings of each panel its own (default) or one for all")
      ->type_name("own|shared");
  merge->add_option("table", o.inputs, "windclim JSON tables ('-': standard input)")
      ->required()
      ->type_name("TABLE...");
  merge->add_option("--format", mergeFormat, "json (default), text or csv")
      ->type_name("json|text|csv");
  table->add_option("--format", format, "text (default), csv or json")->type_name("text|csv|json");
  const std::initializer_list<TextOption> tableOptions{
      {"--sectors", &sectors,
       "direction sectors centred on north (default 16; 12 for tab and weibull)", "4|8|12|16|36"},
      {"--split", &split, "ten-degree codes into 8 or 16 sectors: by share (default) or centre",
       "proportional|none"},
      {"--classes", &classes,
       "upper limits of the speed classes, last class open (default: "
       "Beaufort 2 to 6 in the unit)",
       "L1,L2,..."},
      {"--units", &units, "unit of the limits, --calm-below and the output (default m/s)",
       "m/s|knots|mph|km/h"},
      {"--calm-below", &calmBelow, "count every wind below X as calm", "X"},
      {"--years", &years, "the years counted (a winter counts in the year of its January)",
       "YYYY-YYYY"},
      {"--months", &months, "the month window, may wrap (12-02)", "MM-MM"},
      {"--hours", &hours, "the hours of the day, may wrap midnight (22-04)", "HH-HH"},
      {"--by", &by, "panels (hour: eight bands of three hours)", "none|year|month|season|hour"},
      {"--station", &station, "only this station's hours", "N"},
      {"--century", &century,
       "century of the records' two-digit years (default: 20yy up to this "
       "year, else 19yy)",
       "19|20"},
  };
  for (const TextOption& t : tableOptions) {
    for (CLI::App* sub : counting)
      sub->add_option(t.name, *t.value, t.help)->type_name(t.valueName);
  }
  obsimport::GenericCsvOptions& g = o.generic;
  std::string dateParts, speedUnit, delimiter, decimal, skipLines;
  // Texts that need no conversion go straight into g; the others wait in local strings for
  // genericOptionsOf.
  const std::initializer_list<TextOption> genericOptions{
      {"--time", &g.time, "time column (several: COL,COL, joined by a blank)", "COL"},
      {"--time-format", &g.timeFormat,
       "strftime-style format of --time: %Y %m %d %H %M %S %% (default ISO 8601)", "FMT"},
      {"--date-parts", &dateParts, "the year, month, day and hour columns", "YEAR,MONTH,DAY,HOUR"},
      {"--dir", &g.direction, "wind direction column, degrees", "COL"},
      {"--speed", &g.speed, "wind speed column", "COL"},
      {"--speed-unit", &speedUnit, "unit of --speed", "m/s|knots|mph|km/h"},
      {"--delimiter", &delimiter, "field delimiter (\\t for a tab; default ,)", "C"},
      {"--decimal", &decimal, "decimal mark of the numbers; not the delimiter (default .)", ".|,"},
      {"--skip-lines", &skipLines, "lines before the header row", "N"},
  };
  for (CLI::App* sub : counting) {
    for (const TextOption& t : genericOptions) {
      sub->add_option(t.name, *t.value, t.help)->type_name(t.valueName)->group("Generic CSV");
    }
    // --missing fills a vector, and CLI11 would let such an option take the arguments after it as
    // well. With one value per use, --missing NA obs.csv leaves obs.csv to the inputs.
    sub->add_option("--missing", g.missing, "a text that means missing (repeatable)")
        ->allow_extra_args(false)
        ->type_name("TEXT")
        ->group("Generic CSV");
  }

  try {
    app.parse(argc, argv);
    if (merge->parsed()) {
      o.subcommand = Subcommand::Merge;
      format = mergeFormat;
    }
    if (rose->parsed()) {
      o.subcommand = Subcommand::Rose;
      parsePictureOptions(o, roseFormat, scale);
    }
    const std::initializer_list<std::pair<CLI::App*, Subcommand>> answers{
        {runway, Subcommand::Runway},
        {tab, Subcommand::Tab},
        {weibull, Subcommand::Weibull},
        {stats, Subcommand::Stats}};
    for (const auto& [sub, name] : answers) {
      if (sub->parsed()) o.subcommand = name;
    }
    // The subcommand whose options are asked about. For merge it stays table, which was not
    // parsed, so its counts are zero and the two lists below stay empty.
    CLI::App* counted = table;
    for (CLI::App* sub : counting) {
      if (sub->parsed()) counted = sub;
    }
    const auto given = [&](const char* name) { return counted->count(name) > 0; };
    // The names are kept because a value equal to its default cannot show that it was asked for,
    // and tableOfInputs needs to know this when it compares the options with a table read back.
    for (const char* name : {"--sectors", "--split", "--classes", "--units", "--by"}) {
      if (given(name)) o.shapeOptions.push_back(name);
    }
    for (const char* name : {"--calm-below", "--years", "--months", "--hours", "--station"}) {
      if (given(name)) o.selectionOptions.push_back(name);
    }
    // For rose and the answers format is still empty here, as it is bound to table and taken over
    // from merge, so they get Text.
    o.format = windrose::oneOf<OutputFormat>(
        "--format", format.empty() ? "text" : format,
        {{"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}});
    // The wind-energy answers count twelve sectors unless told otherwise.
    if (o.subcommand == Subcommand::Tab || o.subcommand == Subcommand::Weibull) {
      // Set before --sectors is read, so that a count given replaces it.
      o.shape.sectors = 12;
    }
    // Two tests: 400 fails the range, while 10 passes it and is refused by isSectorCount.
    if (!sectors.empty()) o.shape.sectors = windrose::numberOf("--sectors", sectors, 0, 360);
    if (!isSectorCount(o.shape.sectors)) {
      throw windrose::UsageError{"--sectors " + sectors + ": expected one of 4, 8, 12, 16, 36"};
    }
    if (!split.empty()) {
      o.shape.split = windrose::oneOf<Split>(
          "--split", split, {{"proportional", Split::Proportional}, {"none", Split::None}});
    }
    // The unit comes before the limits and the calm speed, which are both read in it. Moved after
    // them, --units knots --classes 5,10 would have its limits read in the default unit.
    if (!units.empty()) {
      const auto unit = speedUnitNamed(units);
      if (!unit)
        throw windrose::UsageError{"--units " + units + ": expected one of m/s, knots, mph, km/h"};
      o.shape.units = *unit;
    }
    const std::string limits =
        classes.empty() ? std::string(defaultClassLimits(o.shape.units)) : classes;
    ParsedClasses parsed = parseClassLimits(limits, o.shape.units);
    if (!parsed.classes) throw windrose::UsageError{"--classes " + limits + ": " + parsed.error};
    o.shape.classes = *parsed.classes;
    // Refused before an input is read. The last class is open, so there is one limit fewer than
    // there are classes: 5,10 makes three classes.
    if (o.subcommand == Subcommand::Rose && o.shape.classes.count() > maxRoseClasses()) {
      throw windrose::UsageError{"--classes " + limits + ": a rose draws at most " +
                                 std::to_string(maxRoseClasses()) + " speed classes (" +
                                 std::to_string(maxRoseClasses() - 1) + " limits)"};
    }
    if (!by.empty()) {
      o.shape.by = windrose::oneOf<PanelBy>("--by", by,
                                            {{"none", PanelBy::None},
                                             {"year", PanelBy::Year},
                                             {"month", PanelBy::Month},
                                             {"season", PanelBy::Season},
                                             {"hour", PanelBy::Hour}});
    }
    if (!calmBelow.empty()) {
      // The parser's result is stored first and then tested; without the throw, an unreadable
      // speed would look like an option not given.
      o.selection.calmBelow = parseSpeed(calmBelow, o.shape.units);
      if (!o.selection.calmBelow) {
        throw windrose::UsageError{"--calm-below " + calmBelow +
                                   ": expected a speed of 0 or more, at "
                                   "most six decimals, in " +
                                   std::string(nameOf(o.shape.units))};
      }
    }
    if (!years.empty()) {
      o.selection.hours.years =
          windowOf("--years", years, parseYears, "YYYY-YYYY, four digits, the first not later");
    }
    if (!months.empty()) {
      o.selection.hours.months = windowOf("--months", months, parseMonths, "MM-MM, months 1 to 12");
    }
    if (!hours.empty()) {
      o.selection.hours.hours = windowOf("--hours", hours, parseHours, "HH-HH, hours 0 to 23");
    }
    if (!station.empty()) o.selection.station = windrose::numberOf("--station", station, 0, 99999);
    if (!century.empty())
      o.century = windrose::oneOf<std::int32_t>("--century", century, {{"19", 19}, {"20", 20}});
    // Comes after --station, which it reads. Under merge its texts are empty and nothing was
    // counted, so it returns early.
    genericOptionsOf(*counted, dateParts, speedUnit, delimiter, decimal, skipLines, o);
    if (runway->parsed()) checkRunwayOptions(*runway, o);
    if (tab->parsed()) checkTabOptions(*tab, o);
    if (weibull->parsed()) checkWeibullOptions(*weibull, o);
    if (stats->parsed()) checkStatsOptions(*stats, o);
    // Table, merge and rose do without each hour's own wind, so no sample is kept for them.
    o.keepSample = o.subcommand == Subcommand::Runway || o.subcommand == Subcommand::Weibull ||
                   o.subcommand == Subcommand::Stats || o.subcommand == Subcommand::Tab;
  } catch (const CLI::CallForHelp&) {
    // The help of the subcommand named before --help, else of the program.
    std::string help = app.help();
    // Argument 0 is the program's own name and is skipped. The first argument equal to a
    // subcommand's name chooses: rose --help prints the help of rose, and --help alone that of the
    // program. The handlers of help and version stand before that of ParseError, which is their
    // base class in CLI11 and would otherwise catch them.
    for (int i = 1; i < argc; ++i) {
      const CLI::App* named = nullptr;
      for (CLI::App* sub : {table, merge, rose, runway, tab, weibull, stats}) {
        if (sub->get_name() == argv[i]) named = sub;
      }
      if (named) {
        help = named->help();
        break;
      }
    }
    out << help;
    result.exitStatus = 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    result.exitStatus = 0;
  } catch (const CLI::ParseError& e) {
    err << "windclim: " << e.what() << "\nTry 'windclim --help' for more information.\n";
    result.exitStatus = 2;
  } catch (const windrose::UsageError& e) {
    err << "windclim: " << e.message << "\nTry 'windclim --help' for more information.\n";
    result.exitStatus = 2;
  }
  return result;
}

}  // namespace windclim
