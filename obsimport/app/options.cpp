/*
 * Turns the command line into the options of an import, or into an exit status when there is
 * nothing to import. Options are declared to CLI11 with references into the result, so parsing
 * fills most of it directly; texts that need converting go to locals first and are moved over
 * after the parse. Rules on a single value sit in validators, rules between options in needs and
 * excludes, and the rest are checked by hand at the end. Help and version give status 0, or 1 when
 * they cannot be written; a usage error gives 2.
 */
#include "obsimport/app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "obsimport/app/help_formatter.h"

namespace obsimport {

namespace {

constexpr const char* kDescription =
    "Turns hourly surface observations into the 28-column compressed records that\n"
    "sfobex expands: ISD full format, ISD-Lite or GHCNh (plain or gzip), global-\n"
    "hourly CSV, or a generic CSV whose columns the options name. Several inputs\n"
    "are one stream, each recognised from its own first line. One record per hour,\n"
    "from the report nearest to it; a summary on standard error counts the hours\n"
    "written by their wind and warns of those with a speed but no direction (or a\n"
    "direction but no speed), on which wfdist stops. See obsimport(1).";

// A whole number from `low` to `high`; any other value is refused with the
// sentence `needed` ("a station number, 0 to 99999").
CLI::Validator wholeNumber(long low, long high, const std::string& needed) {
  // CLI11 takes an empty string from a validator as approval and any other text as the error.
  // `needed` brings its own closing comma: 100000 for a station gives "a station number, 0 to
  // 99999, is needed, not 100000". The validator's own description is empty, so it adds nothing to
  // the type name in the help.
  return CLI::Validator(
      [low, high, needed](const std::string& text) -> std::string {
        long value = 0;
        // from_chars skips no blanks and takes no plus sign, and reports a number too large for
        // long. The test of `end` refuses trailing text, as in "12x".
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc{} && end == text.data() + text.size() && !text.empty() &&
            value >= low && value <= high)
          return {};
        return needed + " is needed, not " + text;
      },
      "");
}

// A column name: anything but a blank.
const CLI::Validator kColumnName(
    [](const std::string& text) -> std::string {
      // An empty text has no such character either, so it is refused too.
      return text.find_first_not_of(" \t") == std::string::npos ? "a column name is needed" : "";
    },
    "");

// A unit option: its value is one of the names (in any case), kept as the
// unit it names; any other value is a usage error.
template <class Unit>
CLI::Option* addUnit(CLI::App& app, HelpFormatter& help, const char* name, Unit& unit,
                     const std::map<std::string, Unit>& names, const char* description) {
  std::vector<std::string> keys;
  std::string listed;
  // A map runs in key order, so the speed units are listed as km/h, knots, m/s, mph, however the
  // caller wrote them.
  for (const auto& entry : names) {
    keys.push_back(entry.first);
    if (!listed.empty()) listed += ", ";
    listed += entry.first;
  }
  // The callback runs during the parse, so `unit` must live until then; `names` is copied because
  // callers pass a temporary. IsMember's description is blanked since the line of allowed values
  // already lists the names.
  CLI::Option* option =
      app.add_option_function<std::string>(
             name,
             [&unit, names](const std::string& value) {
               // Both sides are lowered, so KNOTS finds knots. IsMember has refused unknown names
               // before this runs, so one entry matches.
               for (const auto& entry : names)
                 if (CLI::detail::to_lower(entry.first) == CLI::detail::to_lower(value))
                   unit = entry.second;
             },
             description)
          ->check(CLI::IsMember(keys, CLI::ignore_case).description(""))
          ->type_name("UNIT");
  help.allowed(option, "one of " + listed + " (in any case)");
  return option;
}

// Writes the text of --help or --version on standard output: 0, or 1 with
// a message when standard output refuses it (full, or closed).
int writeOut(const std::string& text) {
  // Cleared so that an older error is not reported as the cause. The flush brings a full disk to
  // light here; left to the exit, the failure would go unnoticed.
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
    return 0;
  // Kept before fprintf, which may change errno itself.
  const int cause = errno;
  std::fprintf(stderr, "obsimport: standard output: %s\n",
               cause != 0 ? std::strerror(cause) : "write failed");
  return 1;
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  // Both are references into `result`, so what the parse stores through them is already in the
  // value returned.
  ImportOptions& o = result.options;
  GenericCsvOptions& g = o.generic;

  CLI::App app{kDescription, "obsimport"};
  app.set_version_flag("--version", std::string("obsimport ") + WEATHEROBS_VERSION);
  const auto help = std::make_shared<HelpFormatter>();
  help->column_width(34);
  app.formatter(help);

  // -1 stands for not given: the validators let through only 0 and up for the station and 1000 and
  // up for the year.
  int station = -1, year = -1;
  std::string dateParts, delimiter, decimal;
  app.add_option("INPUT", o.inputs,
                 "ISD, ISD-Lite, GHCNh, global-hourly or generic CSV input, read in order")
      ->required()
      ->type_name("");
  app.add_option("-o,--output", o.output, "write the records to FILE (else standard output)")
      ->type_name("FILE");
  // `needed` goes into the error message and `allowed` into the help. The option is returned so
  // that callers can add a group or type name.
  const auto number = [&](const char* name, int& value, const char* description, long low,
                          long high, const char* needed, const char* allowed) {
    CLI::Option* option =
        app.add_option(name, value, description)->check(wholeNumber(low, high, needed));
    help->allowed(option, allowed);
    return option;
  };
  number("--station", station,
         "station number of every record (required for a generic CSV and ISD-Lite)", 0, 99999,
         "a station number, 0 to 99999,", "0 to 99999")
      ->type_name("N");
  number("--year", year, "keep only the hours of this calendar year", 1000, 9999,
         "a four-digit year, 1000 to 9999,", "a four-digit year, 1000 to 9999")
      ->type_name("YYYY");
  app.add_flag("--drop-incomplete-wind", o.dropIncompleteWind,
               "leave out hours with exactly one of wind direction and speed");
  // addUnit sets the type name UNIT, which the call at the end replaces.
  addUnit<VariableWind>(
      app, *help, "--variable-wind", o.variableWind,
      {{"drop", VariableWind::Drop}, {"calm", VariableWind::Calm}, {"blank", VariableWind::Blank}},
      "a wind whose direction varies: drop the hour (default), write a calm, or keep the speed "
      "with a blank direction")
      ->type_name("drop|calm|blank");

  const std::string generic = "Generic CSV";
  const auto column = [&](const char* name, std::string& value, const char* description,
                          const char* type) {
    return app.add_option(name, value, description)
        ->check(kColumnName)
        ->group(generic)
        ->type_name(type);
  };
  auto* time = column("--time", g.time, "time column (several: COL,COL, joined by a blank)", "COL");
  // default_str only supplies the text for the help; it does not assign g.timeFormat. The same
  // holds for the delimiter and the decimal mark below.
  auto* format = app.add_option("--time-format", g.timeFormat,
                                "strftime-style format of --time: %Y %m %d %H %M %S %%")
                     ->group(generic)
                     ->type_name("FMT")
                     ->default_str("ISO 8601");
  help->allowed(format, "%Y, %m, %d and %H needed; each at most once");
  auto* parts = column("--date-parts", dateParts, "the year, month, day and hour columns",
                       "YEAR,MONTH,DAY,HOUR");
  auto* dir = column("--dir", g.direction, "wind direction column, degrees", "COL");
  auto* speed = column("--speed", g.speed, "wind speed column", "COL");
  auto* speedUnit = addUnit<SpeedUnit>(app, *help, "--speed-unit", g.speedUnit,
                                       {{"m/s", SpeedUnit::MetresPerSecond},
                                        {"knots", SpeedUnit::Knots},
                                        {"mph", SpeedUnit::MilesPerHour},
                                        {"km/h", SpeedUnit::KilometresPerHour}},
                                       "unit of --speed")
                        ->group(generic);
  auto* temp = column("--temp", g.temperature, "air temperature column", "COL");
  auto* tempUnit =
      addUnit<TemperatureUnit>(
          app, *help, "--temp-unit", g.temperatureUnit,
          {{"C", TemperatureUnit::Celsius}, {"F", TemperatureUnit::Fahrenheit}}, "unit of --temp")
          ->group(generic);
  auto* ceiling = column("--ceiling", g.ceiling, "ceiling height column", "COL");
  auto* ceilingUnit = addUnit<LengthUnit>(app, *help, "--ceiling-unit", g.ceilingUnit,
                                          {{"m", LengthUnit::Metres}, {"ft", LengthUnit::Feet}},
                                          "unit of --ceiling")
                          ->group(generic);
  auto* total = column("--total-cover", g.totalCover, "total cloud cover column", "COL");
  auto* opaque = column("--opaque-cover", g.opaqueCover, "opaque cloud cover column", "COL");
  auto* coverUnit = addUnit<CoverUnit>(app, *help, "--cover-unit", g.coverUnit,
                                       {{"oktas", CoverUnit::Oktas}, {"tenths", CoverUnit::Tenths}},
                                       "unit of the covers")
                        ->group(generic);
  auto* delim = app.add_option("--delimiter", delimiter, "field delimiter (\\t for a tab)")
                    ->group(generic)
                    ->type_name("C")
                    ->default_str(",");
  auto* decimalMark =
      app.add_option("--decimal", decimal, "decimal mark of the numbers; not the delimiter")
          ->check(CLI::Validator(
              [](const std::string& text) -> std::string {
                return text == "." || text == "," ? "" : ". or , is needed, not " + text;
              },
              ""))
          ->group(generic)
          ->type_name(".|,")
          ->default_str(".");
  auto* skip = number("--skip-lines", g.skipLines, "lines before the header row", 0,
                      std::numeric_limits<int>::max(), "a number of lines, 0 or more,", "0 or more")
                   ->group(generic)
                   ->type_name("N");
  // Each use takes one text only. Otherwise, in "--missing NA data.csv", the input file would be
  // taken as a second missing text.
  auto* missing = app.add_option("--missing", g.missing, "a text that means missing (repeatable)")
                      ->allow_extra_args(false)
                      ->group(generic)
                      ->type_name("TEXT");
  // An exclusion holds both ways, a need only one way: --speed without --speed-unit is refused, so
  // the unit of a column is never silently assumed, while a unit without its column passes here.
  // Both covers share --cover-unit.
  time->excludes(parts);
  format->needs(time);
  speed->needs(speedUnit);
  temp->needs(tempUnit);
  ceiling->needs(ceilingUnit);
  total->needs(coverUnit);
  opaque->needs(coverUnit);

  // Marks the result as finished and returns a copy of it, so a caller can return the call itself.
  const auto usageError = [&](const std::string& message) {
    std::fprintf(stderr, "obsimport: %s\nRun with --help for more information.\n", message.c_str());
    result.outcome = CommandLine::Exit;
    result.status = 2;
    return result;
  };

  try {
    // Help and version arrive as exceptions derived from ParseError, so their handlers must stand
    // before the general one, or both would end as usage errors.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.outcome = CommandLine::Exit;
    result.status = writeOut(app.help());
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.outcome = CommandLine::Exit;
    // The exception's text is the version string given to set_version_flag.
    result.status = writeOut(std::string(e.what()) + "\n");
    return result;
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }

  // Standard input can be read through only once, so a second "-" would have nothing left to read.
  if (std::count(o.inputs.begin(), o.inputs.end(), "-") > 1)
    return usageError("- (standard input) may be given only once");
  if (station >= 0) o.station = station;
  if (year >= 0) o.year = year;
  if (!dateParts.empty()) {
    // Cuts at each comma: "YR,MO,DY,HR" gives YR and leaves "MO,DY,HR", and so on to HR, where no
    // comma is found and the whole rest is taken. Empty parts are kept, so "A,,B" gives three, and
    // the number of parts is not checked here.
    std::string rest = dateParts;
    for (;;) {
      const std::size_t comma = rest.find(',');
      g.dateParts.push_back(rest.substr(0, comma));
      if (comma == std::string::npos) break;
      rest.erase(0, comma + 1);
    }
  }
  if (delim->count() > 0) {
    // The shell passes \t on as a backslash and a t, two characters, so it must become a tab
    // before the length is tested.
    if (delimiter == "\\t") delimiter = "\t";
    // The length counts bytes, so a character of several bytes in UTF-8 is refused as well as an
    // empty text.
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\n" || delimiter == "\r")
      return usageError("--delimiter: one character is needed");
    g.delimiter = delimiter[0];
  }
  // The validator allowed only "." or ",", so there is a first character. Without the option
  // `decimal` is empty, hence the test of the count.
  if (decimalMark->count() > 0) g.decimalMark = decimal[0];
  if (g.given()) {
    // Comes after the date parts, delimiter and decimal mark are stored, so that the check sees
    // the final values.
    if (const auto problem = genericCsvProblem(g)) return usageError(*problem);
    if (!o.station) return usageError("a generic CSV needs --station");
    g.station = *o.station;
  } else {
    // Reports the first option given in the order of this list, not of the command line: "--speed
    // WS --speed-unit knots" names --speed. --time and --date-parts are left out as the ones the
    // message asks for, and --time-format because it already needs --time.
    for (const CLI::Option* opt : {dir, speed, speedUnit, temp, tempUnit, ceiling, ceilingUnit,
                                   total, opaque, coverUnit, delim, decimalMark, skip, missing})
      if (opt->count() > 0)
        return usageError(opt->get_name() +
                          " is an option of a generic CSV: give --time or --date-parts too");
  }
  return result;
}

}  // namespace obsimport
