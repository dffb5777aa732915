/*
 * Runs windclim once the options are read. tableOfInputs goes through the inputs in order: tables
 * read back are added into one, other inputs are counted by a tally made when first asked for, and
 * the two are joined at the end. runWindclim then hands the single result to the picture, to an
 * answer or to the table writers. An input that fails ends the run with a message on err and a
 * status in place of a table.
 */
#include "windclim/app/run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "obsimport/output/record_output.h"
#include "windclim/app/standard_output.h"
#include "windclim/inputs/input_reader.h"
#include "windclim/output/table_csv.h"
#include "windclim/output/table_json.h"
#include "windclim/output/table_report.h"
#include "windclim/rose/picture_format.h"
#include "windclim/rose/rose_picture.h"
#include "windclim/tally/merge.h"
#include "windclim/tally/text_list.h"
#include "windrose/calendar.h"

namespace windclim {
namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) appendItem(text, n, ", ");
  return text;
}

}  // namespace

TableOutcome tableOfInputs(const RunOptions& options, std::ostream& err) {
  // Presence alone counts: the variable set to an empty value also turns the fast paths off.
  const bool fastPaths = std::getenv("WEATHEROBS_GENERAL_PATH") == nullptr;
  RecordChoices choices{options.century,
                        windrose::currentUtcYear(),
                        fastPaths,
                        {options.selection.station, options.generic, fastPaths},
                        std::nullopt};
  // A frequency file's bins grouped into the classes asked for.
  if (std::find(options.shapeOptions.begin(), options.shapeOptions.end(), "--classes") !=
      options.shapeOptions.end()) {
    choices.tabClasses = WantedClasses{options.shape.classes, options.shape.units};
  }
  // Still null after the loop when no input asked for a count, which is how a run of tables alone
  // is told from the rest.
  std::unique_ptr<Tally> tally;
  const auto tallyFor = [&]() -> Tally& {
    if (!tally)
      tally = std::make_unique<Tally>(options.shape, options.selection, options.keepSample);
    return *tally;
  };
  // The tables read back, added up as they come, so that memory stays that
  // of one table; they are added to the count of the records at the end.
  std::optional<WindTable> tables;
  std::string firstTable;
  const auto differs = [&](const std::string& name, const std::string& from,
                           const std::string& difference) {
    err << "windclim: " << name << ": the table differs from " << from << " in " << difference
        << "\n";
    return TableOutcome{std::nullopt, 1};
  };
  for (const std::string& name : options.inputs) {
    InputResult input = readInput(name, choices, tallyFor);
    for (const std::string& warning : input.warnings)
      err << "windclim: warning: " << warning << "\n";
    if (!input.error.empty()) {
      err << "windclim: " << input.error << "\n";
      return {std::nullopt, input.usageError ? 2 : 1};
    }
    if (options.subcommand == Subcommand::Merge && input.kind != InputKind::Table) {
      err << "windclim: " << name << ": " << nameOf(input.kind)
          << ", not a windclim table (merge adds tables; make them with windclim table)\n";
      return {std::nullopt, 1};
    }
    if (!input.table) continue;
    if (!tables) {
      // The options never ask for frequencies: a table's counts are its own.
      TableShape asked = options.shape;
      asked.relative = input.table->shape.relative;
      const std::string difference = shapeDifference(asked, input.table->shape);
      // Without a shape option the first table's shape stands, whatever the defaults: a table of
      // 36 sectors is taken although options.shape says 16.
      if (!options.shapeOptions.empty() && !difference.empty()) {
        return differs(name, "the options (" + joined(options.shapeOptions) + ")", difference);
      }
      tables = std::move(*input.table);
      firstTable = name;
      continue;
    }
    const std::string difference = shapeDifference(tables->shape, input.table->shape);
    if (!difference.empty()) return differs(name, firstTable, difference);
    addTable(*tables, *input.table);
  }
  // With cards or records among the inputs these options have hours to choose, so they are refused
  // when tables stand alone.
  if (!tally && tables && !options.selectionOptions.empty()) {
    err << "windclim: " << joined(options.selectionOptions)
        << ": the hours of a table are counted already; these options choose the hours of "
           "cards and records\n";
    return {std::nullopt, 2};
  }
  WindTable result;
  // Neither a tally nor a table still gives a result: tallyFor makes an empty tally, which is
  // finished like one that counted.
  if (tally || !tables) {
    result = tallyFor().finish();
    if (tables) {
      // Here the defaults count too: records counted in 16 sectors do not join a table of 36, even
      // when no shape option was given.
      const std::string difference = shapeDifference(result.shape, tables->shape);
      if (!difference.empty()) return differs(firstTable, "the cards and records", difference);
      addTable(result, *tables);
    }
  } else {
    result = std::move(*tables);
  }
  // Without a split a ten-degree code goes whole into one sector, and sectors can hold unlike
  // numbers of codes: of 16, north spans 348.75 to 11.25 degrees and takes 350, 360 and 10, while
  // the next takes 20 and 30.
  if (result.shape.split == Split::None && result.resolution != DirectionResolution::Degrees) {
    const std::string warning =
        SectorLayout(result.shape.sectors, result.shape.split).unevenCodesWarning();
    if (!warning.empty()) err << "windclim: warning: " << warning << "\n";
  }
  return {std::move(result), 0};
}

std::string formatted(const WindTable& table, OutputFormat format) {
  switch (format) {
    case OutputFormat::Csv:
      return tableCsv(table);
    case OutputFormat::Json:
      return tableJson(table);
    case OutputFormat::Text:
      break;
  }
  return tableReport(table);
}

namespace {

int runRose(const RunOptions& options, const WindTable& table, std::ostream& err) {
  // The limit tested on the command line does not cover a table read back, whose classes come from
  // its file.
  if (table.shape.classes.count() > maxRoseClasses()) {
    err << "windclim: the table has " << table.shape.classes.count()
        << " speed classes; a rose draws at most " << maxRoseClasses() << "\n";
    return 1;
  }
  // SVG is text and may go to a terminal; the bytes of a PNG or PDF are not fit for one.
  if (options.output.empty() && options.picture != PictureFormat::Svg && ::isatty(STDOUT_FILENO)) {
    err << "windclim: standard output is a terminal: a " << nameOf(options.picture)
        << " picture goes to a file (-o FILE) or a pipe\n";
    return 2;
  }
  // The whole picture is made in memory before the output is opened, so a failed drawing leaves an
  // existing file as it was.
  const PictureBytes picture = pictureIn(roseSvg(table, options.scale), options.picture);
  if (!picture.error.empty()) {
    err << "windclim: " << picture.error << "\n";
    return 1;
  }
  // A file named is written under a temporary name beside it and renamed
  // onto it at the end; a device or FIFO is written in place.
  obsimport::RecordOutput out;
  bool written = out.open(options.output);
  // Pieces of 32768 bytes: a picture of 70000 goes out as 32768, 32768 and 4464. A failed write
  // ends the loop through written.
  constexpr std::size_t kChunk = 1 << 15;
  for (std::size_t at = 0; written && at < picture.bytes.size(); at += kChunk) {
    written = out.write(picture.bytes.data() + at, std::min(kChunk, picture.bytes.size() - at));
  }
  // commit is reached when every piece was written; the error is read before abandon gives the
  // output up.
  if (!written || !out.commit()) {
    err << "windclim: " << out.error() << "\n";
    out.abandon();
    return 1;
  }
  return 0;
}

}  // namespace

int runWindclim(const RunOptions& options, std::ostream& err) {
  TableOutcome outcome = tableOfInputs(options, err);
  if (!outcome.table) return outcome.status;
  const WindTable& table = *outcome.table;
  switch (options.subcommand) {
    case Subcommand::Rose:
      return runRose(options, table, err);
    case Subcommand::Runway:
      return runRunway(options, table, err);
    case Subcommand::Tab:
      return runTab(options, table, err);
    case Subcommand::Weibull:
      return runWeibull(options, table, err);
    case Subcommand::Stats:
      return runStats(options, table, err);
    case Subcommand::Table:
    case Subcommand::Merge:
      break;
  }
  return writeStandardOutput(formatted(table, options.format), "the table", err);
}

}  // namespace windclim
