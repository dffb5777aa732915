#include "recio/runtime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "console.h"
#include "recio/edit.h"
#include "line_reader.h"
#include "units.h"
#include "walk.h"

namespace recio {

using detail::ByteOutput;
using detail::ConsoleOutput;
using detail::Failure;
using detail::LineReader;
using detail::Unit;

namespace {

// A file's records are collected in a buffer larger than a record and are
// written when it fills and at every end of the run.
constexpr std::size_t kFileBuffer = 64 * 1024;
constexpr std::size_t kConsoleBuffer = 64 * 1024;
constexpr std::size_t kDeviceBuffer = 132;
// A typed or argument file name is kept up to well beyond the host's path limit.
constexpr std::size_t kMaxFileName = 8192;

class ConsoleRecords final : public detail::RecordOutput {
 public:
  explicit ConsoleRecords(ConsoleOutput& c) : c_(c) {}
  void deliverRecord(std::string_view r) override { c_.deliverRecord(r); }

 private:
  ConsoleOutput& c_;
};

class FileRecords final : public detail::RecordOutput {
 public:
  explicit FileRecords(ByteOutput& out) : out_(out) {}
  void deliverRecord(std::string_view r) override {
    out_.append(r);
    out_.append("\r\n");
  }

 private:
  ByteOutput& out_;
};

// A file that is the console output under another name (such as the path of
// the run's own standard output): its records go, whole and ended by CR LF,
// into the console's stream after the console's own output, each on a line
// of its own, and are never cut off.
class ConsoleFileRecords final : public detail::RecordOutput {
 public:
  explicit ConsoleFileRecords(ConsoleOutput& c) : c_(c) {}
  void deliverRecord(std::string_view r) override {
    c_.endOpenLine();
    c_.lineOpen = false;
    c_.out.append(r);
    c_.out.append("\r\n");
    if (c_.flushEachRecord) c_.out.flush();
  }

 private:
  ConsoleOutput& c_;
};

class InternalRecords final : public detail::RecordOutput {
 public:
  explicit InternalRecords(std::span<char> target) : target_(target) {}
  void deliverRecord(std::string_view r) override {
    if (delivered_ || r.size() > target_.size()) throw Failure{ErrorCode::InternalOverflow};
    delivered_ = true;
    std::size_t i = 0;
    for (; i < r.size(); ++i) target_[i] = r[i];
    for (; i < target_.size(); ++i) target_[i] = ' ';
  }

 private:
  std::span<char> target_;
  bool delivered_ = false;
};

class ReaderRecords final : public detail::RecordInput {
 public:
  explicit ReaderRecords(LineReader& r) : r_(r) {}
  bool nextRecord(std::string_view& record) override {
    switch (r_.next(record)) {
      case LineReader::Result::Record: return true;
      case LineReader::Result::End: return false;
      case LineReader::Result::TerminalOverflow: throw Failure{ErrorCode::TerminalOverflow};
      case LineReader::Result::ReadError: throw Failure{ErrorCode::NotOpenForReading};
    }
    return false;
  }

 private:
  LineReader& r_;
};

class InternalSource final : public detail::RecordInput {
 public:
  explicit InternalSource(std::string_view s) : s_(s) {}
  bool nextRecord(std::string_view& record) override {
    if (taken_) return false;
    taken_ = true;
    record = s_;
    return true;
  }

 private:
  std::string_view s_;
  bool taken_ = false;
};

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

// Writes all of the text; false when the descriptor refuses it.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t w = ::write(fd, text.data(), text.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    text.remove_prefix(std::size_t(w));
  }
  return true;
}

}  // namespace

struct Runtime::Impl {
  RunOptions options;
  std::size_t nextArgument = 1;
  bool sharedConsole;
  LineReader consoleIn;
  bool consoleAtEnd = false;
  ConsoleOutput console;
  ConsoleRecords consoleRecords{console};
  std::optional<ErrorCode> consoleFailure;  // a console write that failed unreported
  std::vector<std::unique_ptr<Unit>> units;  // in the order of binding
  Unit* lastUnit = nullptr;
  std::string record;          // the record in progress of a unit write
  std::string internalRecord;  // the record in progress of an internal write
  bool ended = false;
  int endStatus = 0;

  explicit Impl(RunOptions o)
      : options(std::move(o)),
        sharedConsole(isTerminal(options.input) && isTerminal(options.output)),
        consoleIn(options.input, isTerminal(options.input)),
        console{ByteOutput(options.output, kConsoleBuffer), false, isTerminal(options.output)} {
    record.reserve(256);
    internalRecord.reserve(64);
  }

  // --- the end of a run -------------------------------------------------

  void writeReport(ErrorCode code, Statement statement, std::string_view name) {
    // What the console has received so far comes before the report.
    try {
      console.out.flush();
    } catch (const Failure& f) {
      if (!consoleFailure) consoleFailure = f.code;
    }
    std::string text = "\r\nrun-time error F";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", unsigned(code));
    text += digits;
    text += ": ";
    text += statementText(statement);
    text += name;
    text += ")\r\n- ";
    text += errorMessage(code, statement);
    text += "\r\n";
    // When standard error itself is gone, the exit status still tells.
    (void)writeAll(options.error, text);
  }

  // Closes every bound unit in the order of binding, then the console. A
  // failure is reported with "CLOSE(" and nothing more is tried on that unit.
  bool closeAll() {
    bool ok = true;
    for (auto& u : units) {
      if (u->closed) continue;
      u->closed = true;
      try {
        if (u->console) {
          if (!u->console->out.failed()) {
            u->console->endOpenLine();
            u->console->out.flush();
          }
        } else if (u->file) {
          u->file->flush();
        }
      } catch (const Failure& f) {
        writeReport(f.code, Statement::Close, u->name);
        ok = false;
      }
      if (u->ownsFd && ::close(u->fd) != 0 && errno != EINTR && ok) {
        if (u->file || u->console) {
          writeReport(detail::writeErrorCode(errno), Statement::Close, u->name);
          ok = false;
        }
      }
    }
    try {
      if (!console.out.failed()) {
        console.endOpenLine();
        console.out.flush();
      }
    } catch (const Failure& f) {
      consoleFailure = f.code;
    }
    if (consoleFailure) {
      writeReport(*consoleFailure, Statement::Close, "CON");
      consoleFailure.reset();
      ok = false;
    }
    return ok;
  }

  [[noreturn]] void finish(int status) {
    if (!ended) {
      ended = true;
      if (!closeAll()) status = 1;
      endStatus = status;
    }
    throw RunEnded{endStatus};
  }

  [[noreturn]] void fail(ErrorCode code, Statement statement, std::string_view name) {
    if (!ended) writeReport(code, statement, name);
    finish(1);
  }

  // --- units ------------------------------------------------------------

  std::string askFileName(int number) {
    std::string reply;
    for (;;) {
      try {
        console.endOpenLine();
        console.out.append("File name missing or blank - please enter file name\r\nUNIT ");
        console.out.append(std::to_string(number));
        console.out.append("? ");
        console.out.flush();
      } catch (const Failure& f) {
        fail(f.code, Statement::Write, "CON");
      }
      if (consoleAtEnd) fail(ErrorCode::EndOfFile, Statement::Read, "CON");
      switch (consoleIn.nextLine(reply, kMaxFileName)) {
        case LineReader::Result::Record: break;
        case LineReader::Result::ReadError:
          fail(ErrorCode::NotOpenForReading, Statement::Read, "CON");
        default:
          consoleAtEnd = true;
          fail(ErrorCode::EndOfFile, Statement::Read, "CON");
      }
      const std::string_view name = detail::trimBlanks(reply);
      if (!name.empty()) return std::string(name);
    }
  }

  Unit& bindUnit(int number, bool forWrite) {
    std::string name;
    if (nextArgument <= options.arguments.size()) {
      name = std::string(detail::trimBlanks(options.arguments[nextArgument - 1]));
      ++nextArgument;
    }
    if (name.empty()) name = askFileName(number);

    auto u = std::make_unique<Unit>();
    u->number = number;
    std::string_view bound;
    if (auto d = detail::matchDeviceName(name, bound)) {
      u->device = d;
      u->name = std::string(bound);
      u->kind = (*d == detail::Device::Con || *d == detail::Device::User) ? Unit::Kind::Console
                                                                          : Unit::Kind::Device;
    } else {
      u->name = name;
    }
    const bool nul = u->device == detail::Device::Nul;
    for (const auto& other : units) {
      if (!nul && detail::equalsIgnoringCase(other->name, u->name))
        fail(ErrorCode::AlreadyConnected, Statement::Open, u->name);
    }
    if (units.size() + 1 >= detail::kUnitTableSize)
      fail(ErrorCode::TooManyUnits, Statement::Open, u->name);

    if (u->kind == Unit::Kind::Device) {
      if (*u->device == detail::Device::Err) {
        u->fd = options.error;
      } else {
        const std::string path(detail::devicePath(*u->device));
        u->fd = ::open(path.c_str(), (forWrite ? O_WRONLY : O_RDONLY) | O_NOCTTY | O_CLOEXEC);
        if (u->fd < 0) fail(detail::openErrorCode(errno), Statement::Open, u->name);
        u->ownsFd = true;
      }
    } else if (u->kind == Unit::Kind::File) {
      openFile(*u, forWrite);
    }
    Unit& ref = *u;
    units.push_back(std::move(u));
    return ref;
  }

  void openFile(Unit& u, bool forWrite) {
    bool existed = true;
    if (forWrite) {
      u.fd = ::open(u.name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
      if (u.fd < 0 && errno == ENOENT) {
        existed = false;
        u.fd = ::open(u.name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
      }
    } else {
      // A data file is only read, so a read-only one can be read.
      u.fd = ::open(u.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (u.fd < 0) fail(detail::openErrorCode(errno), Statement::Open, u.name);
    u.ownsFd = true;
    struct stat st;
    if (::fstat(u.fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(u.fd);
      u.ownsFd = false;
      fail(ErrorCode::AccessNotAllowed, Statement::Open, u.name);
    }
    struct stat outSt;
    if (forWrite && ::fstat(options.output, &outSt) == 0 && outSt.st_dev == st.st_dev &&
        outSt.st_ino == st.st_ino) {
      // Opened again, it would be written from its start over the console's
      // output (and a regular one cut off): it is written through the console.
      ::close(u.fd);
      u.fd = options.output;
      u.ownsFd = false;
      u.throughConsole = true;
      return;
    }
    if (S_ISREG(st.st_mode)) {
      // One file under two names would be read and cut at once.
      for (const auto& other : units) {
        if (other->regular && other->dev == st.st_dev && other->ino == st.st_ino) {
          ::close(u.fd);
          u.ownsFd = false;
          fail(ErrorCode::AlreadyConnected, Statement::Open, u.name);
        }
      }
      u.regular = true;
      u.dev = st.st_dev;
      u.ino = st.st_ino;
    }
    if (forWrite) u.file = std::make_unique<ByteOutput>(u.fd, kFileBuffer, existed);
    else u.reader = std::make_unique<LineReader>(u.fd, false);
  }

  Unit& resolve(int number, bool forWrite) {
    if (lastUnit && lastUnit->number == number) return *lastUnit;
    for (auto& u : units) {
      if (u->number == number) return *(lastUnit = u.get());
    }
    return *(lastUnit = &bindUnit(number, forWrite));
  }

  // --- reads and writes -------------------------------------------------

  // Reads the records of one formatted read from a reader; the first end of
  // its input is remembered, and any read after it is beyond the end.
  ReadStatus readRecords(LineReader& reader, bool& atEnd, const Format& f, bool endAllowed,
                         std::span<Target> targets, std::string_view name) {
    ReaderRecords in(reader);
    bool ok;
    try {
      ok = detail::readWalk(f, in, targets);
    } catch (const Failure& e) {
      fail(e.code, Statement::Read, name);
    }
    if (ok) return ReadStatus::Ok;
    atEnd = true;
    if (endAllowed) return ReadStatus::EndOfFile;
    fail(ErrorCode::EndOfFile, Statement::Read, name);
  }

  ReadStatus readConsole(const Format& f, bool endAllowed, std::span<Target> targets,
                         std::string_view name) {
    if (consoleAtEnd) fail(ErrorCode::BeyondEndOfFile, Statement::Read, name);
    try {
      if (sharedConsole) console.endOpenLine();
      console.out.flush();
    } catch (const Failure& e) {
      fail(e.code, Statement::Write, "CON");
    }
    const ReadStatus status = readRecords(consoleIn, consoleAtEnd, f, endAllowed, targets, name);
    if (status == ReadStatus::Ok && sharedConsole) console.lineOpen = false;
    return status;
  }

  ReadStatus read(int number, const Format& f, bool endAllowed, std::span<Target> targets) {
    if (ended) throw RunEnded{endStatus};
    if (number == 5 || number == 6) return readConsole(f, endAllowed, targets, "CON");
    Unit& u = resolve(number, false);
    if (u.kind == Unit::Kind::Console) return readConsole(f, endAllowed, targets, u.name);
    if (u.atEnd) fail(ErrorCode::BeyondEndOfFile, Statement::Read, u.name);
    if (!u.reader) {
      if (u.kind != Unit::Kind::Device) fail(ErrorCode::NotOpenForReading, Statement::Read, u.name);
      u.reader = std::make_unique<LineReader>(u.fd, isTerminal(u.fd));
    }
    return readRecords(*u.reader, u.atEnd, f, endAllowed, targets, u.name);
  }

  // The destination of a unit write, and the name its errors carry.
  detail::RecordOutput& outputFor(int number, std::string_view& name) {
    if (number == 5 || number == 6) {
      name = "CON";
      return consoleRecords;
    }
    Unit& u = resolve(number, true);
    name = u.name;
    if (!u.records) {
      if (u.throughConsole) {
        u.records = std::make_unique<ConsoleFileRecords>(console);
      } else if (u.kind == Unit::Kind::File) {
        if (!u.file) fail(ErrorCode::ReadOnlyFile, Statement::Write, u.name);
        u.records = std::make_unique<FileRecords>(*u.file);
      } else if (u.kind == Unit::Kind::Device) {
        u.console = std::make_unique<ConsoleOutput>(
            ConsoleOutput{ByteOutput(u.fd, kDeviceBuffer), false, true});
        u.records = std::make_unique<ConsoleRecords>(*u.console);
      } else {
        return consoleRecords;  // CON or USER: the console itself
      }
    }
    return *u.records;
  }
};

// --- the piecewise writer ---------------------------------------------------

struct RecordWriter::State {
  Runtime::Impl* rt;
  std::string_view name;
  detail::RecordOutput* out = nullptr;
  std::optional<detail::WriteWalk> walk;
  bool finished = false;
};

void RecordWriter::put(const Value& v) {
  State& s = *state_;
  if (s.rt->ended) throw RunEnded{s.rt->endStatus};
  try {
    s.walk->put(v);
  } catch (const Failure& f) {
    s.rt->fail(f.code, Statement::Write, s.name);
  }
}

void RecordWriter::finish() {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  if (s.rt->ended) throw RunEnded{s.rt->endStatus};
  try {
    s.walk->finish();
  } catch (const Failure& f) {
    s.rt->fail(f.code, Statement::Write, s.name);
  }
}

// --- the runtime ----------------------------------------------------------

Runtime::Runtime(RunOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
Runtime::~Runtime() = default;

RecordWriter Runtime::beginWrite(int unit, const Format& format) {
  if (impl_->ended) throw RunEnded{impl_->endStatus};
  if (!writer_) writer_ = std::make_unique<RecordWriter::State>();
  RecordWriter::State& s = *writer_;
  s.walk.reset();
  s.finished = false;
  s.rt = impl_.get();
  s.out = &impl_->outputFor(unit, s.name);
  s.walk.emplace(format, *s.out, impl_->record);
  return RecordWriter(&s);
}

void Runtime::writeValues(int unit, const Format& format, std::span<const Value> values) {
  Impl& rt = *impl_;
  if (rt.ended) throw RunEnded{rt.endStatus};
  std::string_view name;
  detail::RecordOutput& out = rt.outputFor(unit, name);
  try {
    if (detail::writeColumns(format, values, out, rt.record)) return;
    detail::WriteWalk walk(format, out, rt.record);
    for (const Value& v : values) walk.put(v);
    walk.finish();
  } catch (const Failure& f) {
    rt.fail(f.code, Statement::Write, name);
  }
}

ReadStatus Runtime::readTargets(int unit, const Format& format, bool endAllowed,
                                std::span<Target> targets) {
  return impl_->read(unit, format, endAllowed, targets);
}

void Runtime::internalWriteValues(std::span<char> target, const Format& format,
                                  std::span<const Value> values) {
  Impl& rt = *impl_;
  if (rt.ended) throw RunEnded{rt.endStatus};
  // One text into a variable at least as long as its field, the working
  // texts' copy: edited straight into the variable, the rest blank.
  if (values.size() == 1 && values[0].kind == Value::Kind::Text &&
      format.columnFieldCount() == 1 && format.column(0).kind == ItemKind::Text &&
      format.column(0).offset == 0 && format.column(0).width <= target.size()) {
    const std::size_t w = format.column(0).width;
    editText(target.first(w), values[0].text);
    for (std::size_t i = w; i < target.size(); ++i) target[i] = ' ';
    return;
  }
  InternalRecords out(target);
  try {
    if (detail::writeColumns(format, values, out, rt.internalRecord)) return;
    detail::WriteWalk walk(format, out, rt.internalRecord);
    for (const Value& v : values) walk.put(v);
    walk.finish();
  } catch (const Failure& f) {
    rt.fail(f.code, Statement::Write, "internal");
  }
}

void Runtime::internalReadTargets(std::string_view source, const Format& format,
                                  std::span<Target> targets) {
  Impl& rt = *impl_;
  if (rt.ended) throw RunEnded{rt.endStatus};
  InternalSource in(source);
  try {
    if (!detail::readWalk(format, in, targets))
      rt.fail(ErrorCode::EndOfFile, Statement::Read, "internal");
  } catch (const Failure& f) {
    rt.fail(f.code, Statement::Read, "internal");
  }
}

void Runtime::stopRun() {
  Impl& rt = *impl_;
  if (rt.ended) throw RunEnded{rt.endStatus};
  try {
    rt.console.endOpenLine();
    rt.console.out.append("Stop - Program terminated.\r\n");
  } catch (const Failure& f) {
    rt.fail(f.code, Statement::Write, "CON");
  }
  rt.finish(rt.options.stopStatus);
}

void Runtime::endRun() { impl_->finish(0); }
void Runtime::endRun(int status) { impl_->finish(status); }

void Runtime::reportError(ErrorCode code, Statement statement, std::string_view unitName) {
  impl_->fail(code, statement, unitName);
}

int runProgram(RunOptions options, const std::function<void(Runtime&)>& body) {
  Runtime rt(std::move(options));
  try {
    body(rt);
    rt.endRun();
  } catch (const RunEnded& e) {
    return e.status;
  }
}


int runMain(int argc, char** argv, const ProgramInfo& info, RunOptions base,
            const std::function<void(Runtime&)>& body) {
  // A standard stream that is not open must not be taken by a file the run
  // opens: it is held by a stand-in that reads as empty and refuses writes,
  // so a missing input reads as its end and a missing output is an error.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int stand = ::open("/dev/null", O_RDONLY);
      if (stand >= 0 && stand != fd) {
        ::dup2(stand, fd);
        ::close(stand);
      }
    }
  }
  if (!info.name.empty() && argc == 2) {
    const std::string_view only = argv[1];
    if (only == "--help" || only == "--version") {
      std::string text;
      if (only == "--help") {
        text = info.usage;
      } else {
        text = info.name;
        text += " " WEATHEROBS_VERSION "\n";
      }
      if (writeAll(1, text)) return 0;
      const std::string failure = std::string(info.name) + ": standard output: " +
                                  std::strerror(errno) + "\n";
      (void)writeAll(2, failure);
      return 1;
    }
  }
  RunOptions options = std::move(base);
  options.arguments.clear();
  for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  try {
    return runProgram(std::move(options), body);
  } catch (const std::bad_alloc&) {
    (void)writeAll(2, "\r\nout of memory\r\n");
    return 1;
  }
}

int runMain(int argc, char** argv, const std::function<void(Runtime&)>& body) {
  return runMain(argc, argv, ProgramInfo{}, RunOptions{}, body);
}

}  // namespace recio
