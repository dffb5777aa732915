/*
 * Turns the command line into a CommandLine that either holds the options of a run or tells the
 * caller to exit with a status. CLI11 checks single values and the options that need or exclude
 * one another; rules that depend on the kind of input are checked after parsing, when everything
 * given is known. Help and version go to standard output and leave the status as it was, while
 * every usage error goes through usageError and gives status 2. Values that need converting are
 * parsed into locals and moved into the options afterwards.
 */
#include "obsimport/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "obsimport/time_format.h"

namespace obsimport {

namespace {

constexpr const char* kDescription =
    "Turns hourly surface observations into the 28-column compressed records that\n"
    "sfobex expands: ISD full format or ISD-Lite (plain or gzip), global-hourly\n"
    "CSV, or a generic CSV whose columns the options name. Several inputs are one\n"
    "stream, each recognised from its own first line. One record per hour, from the\n"
    "report nearest to it; a summary on standard error counts the hours written by\n"
    "their wind and warns of those with a speed but no direction (or a direction\n"
    "but no speed), on which wfdist stops. See obsimport(1).";

// A unit option: its value is one of the names (in any case), kept as the
// unit it names; any other value is a usage error.
template <class Unit>
CLI::Option* addUnit(CLI::App& app, const char* name, Unit& unit, const std::map<std::string, Unit>& names,
                     const char* help) {
  std::vector<std::string> keys;
  for (const auto& entry : names) keys.push_back(entry.first);
  return app
      .add_option_function<std::string>(
          name,
          [&unit, names](const std::string& value) {
            // The check below accepts a name in any case, so the comparison has to ignore case
            // too; otherwise KNOTS would pass the check and leave the unit unchanged.
            for (const auto& entry : names)
              if (CLI::detail::to_lower(entry.first) == CLI::detail::to_lower(value)) unit = entry.second;
          },
          help)
      ->check(CLI::IsMember(keys, CLI::ignore_case).description(""))
      ->type_name("UNIT");
}

}  // namespace

// The options are bound to fields of the result and to locals, all of which CLI11 fills during the
// parse; nothing may be read from them before that.
CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  ImportOptions& o = result.options;
  GenericCsvOptions& g = o.generic;

  CLI::App app{kDescription, "obsimport"};
  app.set_version_flag("--version", std::string("obsimport ") + WEATHEROBS_VERSION);
  app.get_formatter()->column_width(34);

  // -1 means not given. Both ranges start at 0, so no accepted value can be mistaken for it.
  int station = -1, year = -1;
  std::string dateParts, delimiter;
  app.add_option("INPUT", o.inputs, "ISD, ISD-Lite, global-hourly or generic CSV input, read in order")
      ->required()->type_name("");
  app.add_option("-o,--output", o.output, "write the records to FILE (else standard output)")->type_name("FILE");
  app.add_option("--station", station, "station number of every record (required for a generic CSV and ISD-Lite)")
      ->check(CLI::Range(0, 99999).description(""))->type_name("N");
  app.add_option("--year", year, "keep only the hours of this calendar year")
      ->check(CLI::Range(0, 9999).description(""))->type_name("YYYY");
  app.add_flag("--drop-incomplete-wind", o.dropIncompleteWind,
               "leave out hours with exactly one of wind direction and speed");
  // Stands outside the generic group because it applies to the other formats as well. The type
  // name set here replaces the UNIT of addUnit.
  addUnit<VariableWind>(
      app, "--variable-wind", o.variableWind,
      {{"drop", VariableWind::Drop}, {"calm", VariableWind::Calm}, {"blank", VariableWind::Blank}},
      "a wind whose direction varies: drop the hour (default), write a calm, or keep the speed "
      "with a blank direction")
      ->type_name("drop|calm|blank");

  // The group gives these options a heading of their own in the help. Their pointers are kept for
  // the rules between options and for asking later which were given.
  const std::string generic = "Generic CSV";
  auto* time = app.add_option("--time", g.time, "time column (several: COL,COL, joined by a blank)")
                   ->group(generic)->type_name("COL");
  auto* format = app.add_option("--time-format", g.timeFormat,
                                "strftime-style format of --time (%Y %m %d %H %M %S); default ISO 8601")
                     ->group(generic)->type_name("FMT");
  // Taken as one text and split after parsing, where the number of names can be checked.
  auto* parts = app.add_option("--date-parts", dateParts, "the year, month, day and hour columns")
                    ->group(generic)->type_name("YEAR,MONTH,DAY,HOUR");
  auto* dir = app.add_option("--dir", g.direction, "wind direction column, degrees")->group(generic)->type_name("COL");
  auto* speed = app.add_option("--speed", g.speed, "wind speed column")->group(generic)->type_name("COL");
  auto* speedUnit = addUnit<SpeedUnit>(app, "--speed-unit", g.speedUnit,
                                       {{"m/s", SpeedUnit::MetresPerSecond},
                                        {"knots", SpeedUnit::Knots},
                                        {"mph", SpeedUnit::MilesPerHour},
                                        {"km/h", SpeedUnit::KilometresPerHour}},
                                       "m/s, knots, mph or km/h")
                        ->group(generic);
  auto* temp = app.add_option("--temp", g.temperature, "air temperature column")->group(generic)->type_name("COL");
  auto* tempUnit = addUnit<TemperatureUnit>(app, "--temp-unit", g.temperatureUnit,
                                             {{"C", TemperatureUnit::Celsius}, {"F", TemperatureUnit::Fahrenheit}},
                                             "C or F")
                       ->group(generic);
  auto* ceiling = app.add_option("--ceiling", g.ceiling, "ceiling height column")->group(generic)->type_name("COL");
  auto* ceilingUnit = addUnit<LengthUnit>(app, "--ceiling-unit", g.ceilingUnit,
                                          {{"m", LengthUnit::Metres}, {"ft", LengthUnit::Feet}}, "m or ft")
                          ->group(generic);
  auto* total = app.add_option("--total-cover", g.totalCover, "total cloud cover column")->group(generic)->type_name("COL");
  auto* opaque = app.add_option("--opaque-cover", g.opaqueCover, "opaque cloud cover column")->group(generic)->type_name("COL");
  auto* coverUnit = addUnit<CoverUnit>(app, "--cover-unit", g.coverUnit,
                                       {{"oktas", CoverUnit::Oktas}, {"tenths", CoverUnit::Tenths}},
                                       "oktas or tenths")
                        ->group(generic);
  // Read as text rather than as a character, so that the two characters \t can be accepted and a
  // wrong length reported.
  auto* delim = app.add_option("--delimiter", delimiter, "field delimiter (default ,)")->group(generic)->type_name("C");
  auto* skip = app.add_option("--skip-lines", g.skipLines, "lines before the header row")
                   ->check(CLI::NonNegativeNumber.description(""))->group(generic)->type_name("N");
  // Each --missing takes one text. Without this an option that collects several values would also
  // swallow the words after it, such as the inputs.
  auto* missing = app.add_option("--missing", g.missing, "a text that means missing (repeatable)")
                      ->allow_extra_args(false)->group(generic)->type_name("TEXT");
  // The needs work in one direction: --speed without --speed-unit is refused, so a value is never
  // read in a unit the user did not state. Both cover columns share a single unit.
  time->excludes(parts);
  format->needs(time);
  speed->needs(speedUnit);
  temp->needs(tempUnit);
  ceiling->needs(ceilingUnit);
  total->needs(coverUnit);
  opaque->needs(coverUnit);

  // Returns the result by value, so each check below can report and leave in one statement.
  const auto usageError = [&](const std::string& message) {
    std::fprintf(stderr, "obsimport: %s\nRun with --help for more information.\n", message.c_str());
    result.outcome = CommandLine::Exit;
    result.status = 2;
    return result;
  };

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    result.outcome = CommandLine::Exit;
    return result;
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    result.outcome = CommandLine::Exit;
    return result;
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }

  // Standard input can be read through only once; a second - would find it at its end.
  if (std::count(o.inputs.begin(), o.inputs.end(), "-") > 1)
    return usageError("- (standard input) may be given only once");
  if (station >= 0) o.station = station;
  if (year >= 0) o.year = year;
  if (!dateParts.empty()) {
    // Cuts off one name at a time. When no comma is left, substr with npos takes the whole rest
    // and the loop ends. Y,M,D,H gives four names; one more comma at the end gives a fifth, empty
    // one and is refused.
    std::string rest = dateParts;
    for (;;) {
      const std::size_t comma = rest.find(',');
      g.dateParts.push_back(rest.substr(0, comma));
      if (comma == std::string::npos) break;
      rest.erase(0, comma + 1);
    }
    if (g.dateParts.size() != 4) return usageError("--date-parts: four column names are needed, YEAR,MONTH,DAY,HOUR");
  }
  // The count tells an empty delimiter, which is refused, from none given, which leaves the
  // default in place.
  if (delim->count() > 0) {
    // A shell passes \t as a backslash and a letter, so it becomes a tab before the length is
    // tested.
    if (delimiter == "\\t") delimiter = "\t";
    // The quote and the line ends already have a meaning in CSV and cannot separate fields as
    // well.
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\n" || delimiter == "\r")
      return usageError("--delimiter: one character is needed");
    g.delimiter = delimiter[0];
  }
  // Runs whether or not a format was given, so the default has to pass it too.
  if (!isUsableTimeFormat(g.timeFormat))
    return usageError("--time-format: only %Y %m %d %H %M %S and %% are known");
  // These cannot be marked as required in CLI11, because they are compulsory for a generic CSV
  // alone.
  if (g.given()) {
    if (dir->count() == 0) return usageError("a generic CSV needs --dir");
    if (speed->count() == 0) return usageError("a generic CSV needs --speed");
    if (!o.station) return usageError("a generic CSV needs --station");
    // The generic reader is given only its own options, so the station is copied into them.
    g.station = *o.station;
  } else {
    // Without a time column these options would have no effect, so giving one is an error rather
    // than silently ignored. --time-format is not in the list because it already needs --time.
    for (const CLI::Option* opt : {dir, speed, speedUnit, temp, tempUnit, ceiling, ceilingUnit, total, opaque,
                                   coverUnit, delim, skip, missing})
      if (opt->count() > 0)
        return usageError(opt->get_name() + " is an option of a generic CSV: give --time or --date-parts too");
  }
  return result;
}

}  // namespace obsimport
