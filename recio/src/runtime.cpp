/*
 * Carries out formatted reads and writes on numbered units and on text variables, hands out
 * buffered bytes for bulk work, and ends the run. A statement first makes sure the run is still
 * going, then turns its unit number into a record sink or a line reader, and runs the walk inside
 * a guard that knows the statement and unit name. The console, the unit table and the record
 * buffers are shared by all of them. A run ends by an exception that carries its exit status.
 */
#include "recio/runtime.h"

#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "error_report.h"
#include "internal_units.h"
#include "recio/edit.h"
#include "unit_table.h"
#include "walk.h"

namespace recio {

using namespace detail;

// The options must stay declared before the console and the units: members are initialized in
// declaration order, and both are built from the options already moved in here.
struct Runtime::Impl final : RunFailures {
  RunOptions options;
  ConsolePair console;
  UnitTable units;
  std::string record;          // the record in progress of a unit write
  // Kept apart from the buffer above, so an internal write made between two puts of a piecewise
  // write leaves the half-built record alone.
  std::string internalRecord;  // the record in progress of an internal write
  bool ended = false;
  int endStatus = 0;

  explicit Impl(RunOptions o)
      : options(std::move(o)),
        console(options.input, options.output),
        units(options, console, *this) {
    record.reserve(256);
    internalRecord.reserve(64);
  }

  // Nothing more happens in a run that has ended.
  void checkRunning() const {
    // A body that swallowed the first RunEnded is stopped again at its next statement, with the
    // same status.
    if (ended) throw RunEnded{endStatus};
  }

  // --- the end of a run ---------------------------------------------------

  void report(ErrorCode code, Statement statement, std::string_view name) override {
    // What the console has received so far comes before the report.
    try {
      console.out.send();
    } catch (const Failure& f) {
      // A failed send must not keep the report from appearing, so its code is only noted, and an
      // earlier noted one is kept.
      if (!console.unreported) console.unreported = f.code;
    }
    std::string text;
    appendErrorReport(text, code, statement, name);
    // When standard error itself is gone, the exit status still tells.
    (void)writeAll(options.error, text);
  }

  [[noreturn]] void finish(int status) {
    if (!ended) {
      // Raised before the units are closed, so a finish reached from within closeAll cannot start
      // the closing again. A failed close turns any status into 1; later calls ignore their
      // argument and rethrow the stored one.
      ended = true;
      if (!units.closeAll()) status = 1;
      endStatus = status;
    }
    throw RunEnded{endStatus};
  }

  void endWithReport(ErrorCode code, Statement statement, std::string_view name) override {
    if (!ended) report(code, statement, name);
    finish(1);
  }

  // --- reads --------------------------------------------------------------

  // Reads the records of one formatted read from a reader; the first end of
  // its input is remembered, and any read after it is beyond the end.
  ReadStatus readRecords(LineReader& reader, bool& atEnd, const Format& f, bool endAllowed,
                         std::span<Target> targets, std::string_view name) {
    if (atEnd) fail(ErrorCode::BeyondEndOfFile, Statement::Read, name);
    LineRecords in(reader);
    // The guard passes on the walk's answer; false means the source ran out of records.
    if (guard(*this, Statement::Read, name, [&] { return readWalk(f, in, targets); }))
      return ReadStatus::Ok;
    // Set even when the caller allows the end: the first read at the end returns EndOfFile, the
    // second fails with BeyondEndOfFile whatever endAllowed says.
    atEnd = true;
    if (endAllowed) return ReadStatus::EndOfFile;
    fail(ErrorCode::EndOfFile, Statement::Read, name);
  }

  ReadStatus readConsole(const Format& f, bool endAllowed, std::span<Target> targets,
                         std::string_view name) {
    // Checked here as well as in readRecords, so that a read which cannot succeed does not first
    // disturb the console output.
    if (console.inAtEnd) fail(ErrorCode::BeyondEndOfFile, Statement::Read, name);
    guard(*this, Statement::Write, "CON", [&] { console.out.beforeRead(console.echoed); });
    const ReadStatus status =
        readRecords(console.in, console.inAtEnd, f, endAllowed, targets, name);
    if (status == ReadStatus::Ok && console.echoed) console.out.typedLineRead();
    return status;
  }

  ReadStatus read(int number, const Format& f, bool endAllowed, std::span<Target> targets) {
    checkRunning();
    // Units 5 and 6 are the console without a table lookup. A unit linked to the console shares
    // its reader and end flag, so an end met through one holds for the other.
    if (number == 5 || number == 6) return readConsole(f, endAllowed, targets, "CON");
    Unit& u = units.resolve(number, false);
    if (std::holds_alternative<ConsoleLink>(u.link))
      return readConsole(f, endAllowed, targets, u.name);
    LineReader* reader = nullptr;
    bool* atEnd = nullptr;
    if (auto* file = std::get_if<ReadFile>(&u.link)) {
      reader = &file->reader;
      atEnd = &file->atEnd;
    } else if (auto* device = std::get_if<DeviceLink>(&u.link)) {
      // Made at the first read and then kept, because a reader that is not on a terminal reads
      // ahead: a fresh one for each statement would lose the lines already buffered.
      if (!device->reader) device->reader = std::make_unique<LineReader>(u.fd, ::isatty(u.fd) == 1);
      reader = device->reader.get();
      atEnd = &device->atEnd;
    } else {
      fail(ErrorCode::NotOpenForReading, Statement::Read, u.name);
    }
    return readRecords(*reader, *atEnd, f, endAllowed, targets, u.name);
  }

  // --- writes -------------------------------------------------------------

  // The destination of a unit write, and the name its errors carry.
  RecordSink& sinkFor(int number, std::string_view& name) {
    checkRunning();
    name = "CON";
    if (number == 5 || number == 6) return console.records;
    Unit& u = units.resolve(number, true);
    name = u.name;
    // A device may share the console's file (standard error may): what the
    // console has collected goes first.
    if (std::holds_alternative<DeviceLink>(u.link))
      guard(*this, Statement::Write, "CON", [&] { console.out.send(); });
    if (RecordSink* records = units.recordsOf(u)) return *records;
    fail(ErrorCode::ReadOnlyFile, Statement::Write, u.name);
  }
};

// --- the piecewise writer ---------------------------------------------------

struct RecordWriter::State {
  Runtime::Impl* rt;
  // A view, not a copy: the unit's name has to outlive the piecewise write.
  std::string_view name;
  std::optional<WriteWalk> walk;
  bool finished = false;
};

void RecordWriter::put(const Value& v) {
  State& s = *state_;
  s.rt->checkRunning();
  guard(*s.rt, Statement::Write, s.name, [&] { s.walk->put(v); });
}

void RecordWriter::finish() {
  State& s = *state_;
  if (s.finished) return;
  // Raised before the walk finishes, so a finish that throws is not tried twice.
  s.finished = true;
  s.rt->checkRunning();
  guard(*s.rt, Statement::Write, s.name, [&] { s.walk->finish(); });
}

// --- the runtime ------------------------------------------------------------

Runtime::Runtime(RunOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
// Defaulted here, where Impl and State are complete types, as destroying them through their unique
// pointers requires.
Runtime::~Runtime() = default;

// One State serves all piecewise writes of a runtime, so a new beginWrite takes over the state
// that an earlier RecordWriter still points to.
RecordWriter Runtime::beginWrite(int unit, const Format& format) {
  if (!writer_) writer_ = std::make_unique<RecordWriter::State>();
  RecordWriter::State& s = *writer_;
  // The old walk goes before sinkFor, which may throw; otherwise it would remain attached to its
  // former sink.
  s.walk.reset();
  s.finished = false;
  s.rt = impl_.get();
  RecordSink& out = impl_->sinkFor(unit, s.name);
  s.walk.emplace(format, out, impl_->record);
  return RecordWriter(&s);
}

namespace {

// One write: the fixed columns in one pass where they pair, else the walk.
void writeRecords(const Format& format, std::span<const Value> values, RecordSink& out,
                  std::string& record) {
  // False must mean that nothing was delivered, since the walk then writes all the values from the
  // start.
  if (writeColumns(format, values, out, record)) return;
  WriteWalk walk(format, out, record);
  for (const Value& v : values) walk.put(v);
  walk.finish();
}

}  // namespace

void Runtime::writeValues(int unit, const Format& format, std::span<const Value> values) {
  Impl& rt = *impl_;
  std::string_view name;
  // Resolved outside the guard, because the guard needs the name that this call fills in.
  RecordSink& out = rt.sinkFor(unit, name);
  guard(rt, Statement::Write, name, [&] { writeRecords(format, values, out, rt.record); });
}

void Runtime::writeRecord(int unit, std::string_view record) {
  Impl& rt = *impl_;
  std::string_view name;
  RecordSink& out = rt.sinkFor(unit, name);
  guard(rt, Statement::Write, name, [&] { out.deliverRecord(record); });
}

void Runtime::writeRecordRun(int unit, std::string_view records, std::size_t length) {
  // An empty run returns before the unit is looked up. Otherwise length must be positive, as the
  // default deliverRecords steps by it: 25 bytes with length 10 give records of 10, 10 and 5.
  if (records.empty()) return;
  Impl& rt = *impl_;
  std::string_view name;
  RecordSink& out = rt.sinkFor(unit, name);
  guard(rt, Statement::Write, name, [&] { out.deliverRecords(records, length); });
}

ReadStatus Runtime::readTargets(int unit, const Format& format, bool endAllowed,
                                std::span<Target> targets) {
  return impl_->read(unit, format, endAllowed, targets);
}

void Runtime::internalWriteValues(std::span<char> target, const Format& format,
                                  std::span<const Value> values) {
  Impl& rt = *impl_;
  rt.checkRunning();
  // One text into a variable at least as long as its field, the working
  // texts' copy: edited straight into the variable, the rest blank.
  if (values.size() == 1 && values[0].kind == Value::Kind::Text && format.columnFieldCount() == 1 &&
      format.column(0).kind == ItemKind::Text && format.column(0).offset == 0 &&
      format.column(0).width <= target.size()) {
    // A field of 8 in a variable of 12 edits the first 8 characters and blanks the other 4. A
    // field wider than the variable takes the general path, where InternalRecords refuses a record
    // that does not fit.
    const std::size_t w = format.column(0).width;
    editText(target.first(w), values[0].text);
    for (std::size_t i = w; i < target.size(); ++i) target[i] = ' ';
    return;
  }
  InternalRecords out(target);
  guard(rt, Statement::Write, "internal",
        [&] { writeRecords(format, values, out, rt.internalRecord); });
}

void Runtime::internalReadTargets(std::string_view source, const Format& format,
                                  std::span<Target> targets) {
  Impl& rt = *impl_;
  rt.checkRunning();
  // Supplies a single record, so a format that asks for a second one meets the end, which is
  // always an error here.
  InternalSource in(source);
  if (!guard(rt, Statement::Read, "internal", [&] { return readWalk(format, in, targets); }))
    rt.fail(ErrorCode::EndOfFile, Statement::Read, "internal");
}

void Runtime::stopRun() {
  Impl& rt = *impl_;
  // Comes before the message, so a run that has already ended does not show it again.
  rt.checkRunning();
  guard(rt, Statement::Write, "CON",
        [&] { rt.console.out.showText("Stop - Program terminated.\r\n"); });
  rt.finish(rt.options.stopStatus);
}

void Runtime::endRun() {
  // A normal end throws too: runProgram catches RunEnded and returns its status.
  impl_->finish(0);
}
void Runtime::endRun(int status) {
  impl_->finish(status);
}

// --- records in bulk ----------------------------------------------------------

namespace {

// A unit bound to a regular file, when the run lets fast paths take it.
Unit* regularUnit(Runtime::Impl& rt, int number) {
  rt.checkRunning();
  // Null is no error: the bulk calls below then return nothing or do nothing, and the ordinary
  // statements remain.
  if (!rt.options.fastPaths || number == 5 || number == 6) return nullptr;
  Unit* u = rt.units.find(number);
  return u && u->identity ? u : nullptr;
}

ReadFile* bulkInput(Runtime::Impl& rt, int number) {
  Unit* u = regularUnit(rt, number);
  auto* file = u ? std::get_if<ReadFile>(&u->link) : nullptr;
  // A file whose end has been met is left to the ordinary read, which reports reading beyond it.
  return file && !file->atEnd ? file : nullptr;
}

WriteFile* bulkOutput(Runtime::Impl& rt, int number) {
  Unit* u = regularUnit(rt, number);
  return u ? std::get_if<WriteFile>(&u->link) : nullptr;
}

}  // namespace

bool Runtime::bulkRecords(int unit) {
  return bulkInput(*impl_, unit) != nullptr || bulkOutput(*impl_, unit) != nullptr;
}

std::string_view Runtime::bufferedLines(int unit) {
  ReadFile* file = bulkInput(*impl_, unit);
  if (file == nullptr) return {};
  // Cleared first, so that taking zero bytes after an empty answer does not count as a refusal. An
  // empty answer does not mean the end of the file; this call never reads more into the buffer.
  file->handedOut = 0;
  if (file->bulkPause > 0) {
    --file->bulkPause;
    return {};
  }
  const std::string_view lines = file->reader.bufferedLines();
  file->handedOut = lines.size();
  return lines;
}

void Runtime::takeBufferedLines(int unit, std::size_t bytes) {
  ReadFile* file = bulkInput(*impl_, unit);
  if (file == nullptr) return;
  if (bytes == 0) {
    if (file->handedOut == 0) return;
    // Lines were offered and none taken, so the next offers are withheld. After a success the
    // backoff is 1: successive refusals skip 1, 2, 4 calls and so on, up to 4096.
    file->bulkPause = file->bulkBackoff;
    if (file->bulkBackoff < 4096) file->bulkBackoff *= 2;
    return;
  }
  file->bulkBackoff = 1;
  // The count must end just after a line feed within the lines handed out, or the next record
  // would start in the middle of a line.
  file->reader.skipBuffered(bytes);
}

std::span<char> Runtime::recordRoom(int unit) {
  WriteFile* file = bulkOutput(*impl_, unit);
  return file ? file->out.room() : std::span<char>();
}

void Runtime::commitRecordBytes(int unit, std::size_t bytes) {
  if (WriteFile* file = bulkOutput(*impl_, unit)) file->out.commit(bytes);
}

void Runtime::writeRecordBytes(int unit, std::string_view bytes) {
  Impl& rt = *impl_;
  WriteFile* file = bulkOutput(rt, unit);
  // The bytes are dropped without a report here, so callers must know beforehand that the unit has
  // bulk output.
  if (file == nullptr) return;
  // The lookup cannot give null, since bulkOutput has just found the same unit.
  guard(rt, Statement::Write, rt.units.find(unit)->name, [&] { file->out.append(bytes); });
}

}  // namespace recio
