/*
 * Opens one input, finds its first line that holds something and settles its kind from that line
 * and the lines buffered behind it. From there it takes one of three paths: observations go to
 * readObservations, a table or frequency file is gathered into one string and parsed whole, and
 * cards or compressed records are read line by line into the tally, cards also in bulk. Failures
 * come back in InputResult::error. Hours are tallied as they are read, so those before a bad
 * record are already counted when the error is returned.
 */
#include "windclim/inputs/input_reader.h"

#include <unistd.h>

#include <algorithm>

#include "obsimport/source/input_stream.h"
#include "obsimport/source/line_reader.h"
#include "windclim/inputs/plain_card_scan.h"
#include "windclim/inputs/plain_record_hour.h"
#include "windclim/inputs/record_layouts.h"
#include "windclim/inputs/table_json_reader.h"

namespace windclim {
namespace {

std::string placeOf(const std::string& name, long line) {
  return name + ":" + std::to_string(line) + ": ";
}

// An empty or blank line, or the Ctrl-Z that ends some files, holds no hour.
bool holdsNothing(std::string_view line) {
  return line.find_first_not_of(" \t\x1a") == std::string_view::npos;
}

// A message from readTabFile is passed on without the input's name, which readInput puts before
// it, as it does for a JSON table.
std::variant<WindTable, std::string> tabFileTable(const std::string& text,
                                                  const std::string& source,
                                                  const RecordChoices& choices) {
  auto file = readTabFile(text);
  if (auto* message = std::get_if<std::string>(&file)) return std::move(*message);
  return tableOfTabFile(std::get<TabFile>(file), source, choices.tabClasses);
}

}  // namespace

InputResult readInput(const std::string& name, const RecordChoices& choices,
                      const std::function<Tally&()>& tallyFor) {
  InputResult result;
  obsimport::InputStream input;
  if (name == "-") {
    input.attach(STDIN_FILENO);
  } else if (!input.open(name)) {
    result.error = name + ": " + input.error();
    return result;
  }
  obsimport::LineReader lines(input);
  std::string_view line;
  // The line reader's false means either the end or a broken stream, so this is asked once a loop
  // has run out of lines; it sets the error as well as returning the answer.
  const auto failed = [&]() {
    if (input.failed()) result.error = name + ": " + input.error();
    return input.failed();
  };
  const std::string source = name == "-" ? "(standard input)" : name;
  do {
    if (!lines.next(line)) {
      // An input without a line holds no hour: cards of none.
      if (!failed()) tallyFor().addSource(source);
      return result;
    }
  } while (holdsNothing(line));
  if (lines.lineTooLong()) {
    result.error = placeOf(name, lines.lineNumber()) + "a line of over 1 MiB";
    return result;
  }
  // Provisional: only "{" is decisive here. Cards and CompressedRecords rest on length alone and
  // may still give way to TabFile or Observations below.
  result.kind = recogniseInput(line);
  // A generic CSV's options say what the input is.
  if (result.kind != InputKind::Table && !choices.observations.generic.given() &&
      hasTabFileShape(lines.bufferedLines())) {
    result.kind = InputKind::TabFile;
  }
  // A kind settled as Table or TabFile is not offered to the observation formats; Unknown sends it
  // on to the whole-text path.
  const obsimport::InputFormat format =
      result.kind != InputKind::Cards && result.kind != InputKind::CompressedRecords
          ? obsimport::InputFormat::Unknown
          : observationFormatOf(line, choices.observations);
  if (format != obsimport::InputFormat::Unknown) {
    result.kind = InputKind::Observations;
    Tally& tally = tallyFor();
    tally.addSource(source);
    ObservationOutcome read =
        readObservations(input, lines, line, format, name == "-" ? "standard input" : name,
                         choices.observations, tally);
    result.error = std::move(read.error);
    result.usageError = read.usageError;
    result.warnings = std::move(read.warnings);
    return result;
  }
  if (result.kind == InputKind::Table || result.kind == InputKind::TabFile) {
    // Copied before the loop, which reuses `line` for each line that follows.
    std::string text(line);
    while (lines.next(line)) {
      if (lines.lineTooLong()) {
        result.error = placeOf(name, lines.lineNumber()) + "a line of over 1 MiB";
        return result;
      }
      text += '\n';
      text += line;
    }
    if (failed()) return result;
    auto table =
        result.kind == InputKind::Table ? readTableJson(text) : tabFileTable(text, source, choices);
    if (auto* message = std::get_if<std::string>(&table)) {
      result.error = name + ": " + *message;
    } else {
      result.table = std::move(std::get<WindTable>(table));
    }
    return result;
  }
  // Bound to the layout object itself, not a copy, because PlainRecordReader::read tells the
  // layouts apart by address.
  const RecordLayout& layout = result.kind == InputKind::Cards ? kCardLayout : kCompressedLayout;
  Tally& tally = tallyFor();
  tally.addSource(source);
  WindHour hour;
  PlainRecordReader plain(layout, choices.century, choices.currentYear);
  const bool inBulk = choices.fastPaths && result.kind == InputKind::Cards;
  // If every bulk try takes nothing, tries come after cards 1, 3, 6 and 11: the pauses are 1, 2
  // and 4, and the try comes when the count falls below 0. One card taken resets both numbers.
  long pause = 0, nextPause = 1;  // lines read one by one before the bulk count is tried again
  do {
    if (!choices.fastPaths || !plain.read(line, hour)) {
      // Tested only after the plain read declines, so ordinary records do not pay for it. In a
      // do-while, `continue` goes to the condition, which fetches the next line.
      if (holdsNothing(line)) continue;
      const std::string error =
          readRecordHour(line, layout, choices.century, choices.currentYear, hour);
      if (!error.empty()) {
        result.error = placeOf(name, lines.lineNumber()) + std::string(layout.name) + ": " + error;
        return result;
      }
    }
    tally.add(hour);
    // The card just read is tallied first, since the bulk count starts with the lines behind it in
    // the buffer.
    if (inBulk && --pause < 0) {
      const CardsTaken taken = countPlainCards(lines.bufferedLines(), plain, tally);
      // The reader is told both bytes and cards, so that its line number stays right for a later
      // error message.
      lines.skipLines(taken.bytes, taken.cards);
      // Where it takes none, the next lines are read one by one, the pause
      // doubling up to 4096, so that cards it declines cost little more.
      pause = taken.cards == 0 ? nextPause : 0;
      nextPause = taken.cards == 0 ? std::min(nextPause * 2, 4096L) : 1;
    }
  } while (lines.next(line));
  // Called for its effect: a stream that broke off sets the error, where a plain end leaves it
  // empty.
  failed();
  return result;
}

}  // namespace windclim
