#include "unit_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "recio/runtime.h"

namespace recio::detail {

namespace {

// A file's records are collected in a buffer much larger than a record (a
// buffer of kReportedBlock bytes would cost several times the whole run in
// writes) and are written when it fills and at the end of the run. Failures
// are still named as the kReportedBlock buffer names them.
constexpr std::size_t kFileBuffer = 64 * 1024;
constexpr std::size_t kReportedBlock = 1024;
// A regular file is written in larger whole blocks.
constexpr std::size_t kRegularFileBuffer = 256 * 1024;
constexpr std::size_t kConsoleBuffer = 64 * 1024;
// Console records collected in a regular file go out in the file's blocks.
constexpr std::size_t kCollectedConsoleBuffer = kRegularFileBuffer;
constexpr std::size_t kDeviceBuffer = 132;
// A typed or argument file name is kept up to well beyond the host's path limit.
constexpr std::size_t kMaxFileName = 8192;

bool isTerminal(int fd) {
  return ::isatty(fd) == 1;
}

// Console records are sent as each one ends. Only where nobody can watch
// the output grow, a regular file or the null device open for writing, may
// they be collected; a terminal, pipe, FIFO or socket gets each as it ends.
Console::Delivery consoleDelivery(int fd) {
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || flags == -1 || (flags & O_ACCMODE) == O_RDONLY)
    return Console::Delivery::EachRecord;
  if (S_ISREG(st.st_mode)) return Console::Delivery::Collected;
  struct stat null;
  if (S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && null.st_rdev == st.st_rdev)
    return Console::Delivery::Collected;
  return Console::Delivery::EachRecord;
}

Console consoleOf(int fd) {
  const Console::Delivery delivery = consoleDelivery(fd);
  return Console(
      fd, delivery == Console::Delivery::Collected ? kCollectedConsoleBuffer : kConsoleBuffer,
      delivery);
}

}  // namespace

ConsolePair::ConsolePair(int input, int output)
    : echoed(isTerminal(input) && isTerminal(output)),
      in(input, isTerminal(input)),
      out(consoleOf(output)) {}

UnitTable::UnitTable(const RunOptions& options, ConsolePair& console, RunFailures& failures)
    : options_(options), console_(console), failures_(failures) {}

std::string UnitTable::askFileName(int number) {
  const std::string prompt = "File name missing or blank - please enter file name\r\nUNIT " +
                             std::to_string(number) + "? ";
  std::string reply;
  for (;;) {
    guard(failures_, Statement::Write, "CON", [&] {
      console_.out.showText(prompt);
      console_.out.send();
    });
    if (console_.inAtEnd) failures_.fail(ErrorCode::EndOfFile, Statement::Read, "CON");
    switch (console_.in.nextLine(reply, kMaxFileName)) {
      case LineReader::Result::Record:
        break;
      case LineReader::Result::ReadError:
        failures_.fail(ErrorCode::NotOpenForReading, Statement::Read, "CON");
      default:
        console_.inAtEnd = true;
        failures_.fail(ErrorCode::EndOfFile, Statement::Read, "CON");
    }
    const std::string_view name = trimBlanks(reply);
    if (!name.empty()) return std::string(name);
  }
}

Unit* UnitTable::find(int number) {
  if (last_ && last_->number == number) return last_;
  for (auto& u : units_) {
    if (u->number == number) return last_ = u.get();
  }
  return nullptr;
}

Unit& UnitTable::resolve(int number, bool forWrite) {
  if (Unit* u = find(number)) return *u;
  return *(last_ = &bind(number, forWrite));
}

Unit& UnitTable::bind(int number, bool forWrite) {
  std::string name;
  if (nextArgument_ < options_.arguments.size())
    name = std::string(trimBlanks(options_.arguments[nextArgument_++]));
  if (name.empty()) name = askFileName(number);

  auto u = std::make_unique<Unit>();
  u->number = number;
  std::string_view bound;
  const Device* device = matchDeviceName(name, bound);
  u->name = device ? std::string(bound) : name;
  if (!device || !device->mayBindTwice) {
    for (const auto& other : units_) {
      if (equalsIgnoringCase(other->name, u->name))
        failures_.fail(ErrorCode::AlreadyConnected, Statement::Open, u->name);
    }
  }
  if (units_.size() + 1 >= kUnitTableSize)
    failures_.fail(ErrorCode::TooManyUnits, Statement::Open, u->name);

  if (!device) {
    openFile(*u, forWrite);
  } else if (device->isConsole()) {
    u->link.emplace<ConsoleLink>();
  } else {
    if (device->host == Device::Host::StandardError) {
      u->fd = options_.error;
    } else {
      const std::string path(device->path);
      u->fd = ::open(path.c_str(), (forWrite ? O_WRONLY : O_RDONLY) | O_NOCTTY | O_CLOEXEC);
      if (u->fd < 0) failures_.fail(openErrorCode(errno), Statement::Open, u->name);
      u->ownsFd = true;
    }
    u->link.emplace<DeviceLink>(*device);
  }
  Unit& ref = *u;
  units_.push_back(std::move(u));
  return ref;
}

void UnitTable::openFile(Unit& u, bool forWrite) {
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
  if (u.fd < 0) failures_.fail(openErrorCode(errno), Statement::Open, u.name);
  u.ownsFd = true;
  auto refuse = [&](ErrorCode code) {
    ::close(u.fd);
    u.ownsFd = false;
    failures_.fail(code, Statement::Open, u.name);
  };
  struct stat st;
  if (::fstat(u.fd, &st) != 0 || S_ISDIR(st.st_mode)) refuse(ErrorCode::AccessNotAllowed);
  struct stat outSt;
  if (forWrite && ::fstat(options_.output, &outSt) == 0 && outSt.st_dev == st.st_dev &&
      outSt.st_ino == st.st_ino) {
    // Opened again, it would be written from its start over the console's
    // output (and a regular one cut off): it is written through the console.
    ::close(u.fd);
    u.fd = options_.output;
    u.ownsFd = false;
    u.link.emplace<ThroughConsole>();
    return;
  }
  if (S_ISREG(st.st_mode)) {
    // One file under two names would be read and cut at once.
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    for (const auto& other : units_) {
      if (other->identity == id) refuse(ErrorCode::AlreadyConnected);
    }
    u.identity = id;
  }
  if (forWrite) {
    u.link.emplace<WriteFile>(u.fd, u.identity ? kRegularFileBuffer : kFileBuffer, existed);
  } else {
    u.link.emplace<ReadFile>(u.fd);
  }
}

RecordSink* UnitTable::recordsOf(Unit& u) {
  if (auto* file = std::get_if<WriteFile>(&u.link)) return &file->records;
  if (auto* device = std::get_if<DeviceLink>(&u.link)) {
    if (!device->out) {
      device->out = std::make_unique<Console>(u.fd, kDeviceBuffer, Console::Delivery::EachRecord);
      device->records = std::make_unique<ConsoleRecords>(*device->out);
    }
    return device->records.get();
  }
  if (std::holds_alternative<ThroughConsole>(u.link)) return &console_.lineRecords;
  if (std::holds_alternative<ConsoleLink>(u.link)) return &console_.records;
  return nullptr;
}

bool UnitTable::closeUnit(Unit& u) {
  bool ok = true;
  bool written = false;
  try {
    if (auto* f = std::get_if<WriteFile>(&u.link)) {
      written = true;
      f->out.flush();
    } else if (auto* d = std::get_if<DeviceLink>(&u.link); d && d->out) {
      written = true;
      d->out->close();
    }
  } catch (const Failure& f) {
    // Named as the 1024-byte buffer would name it: the write that filled
    // the block of the first byte that failed, or the close for the last,
    // partial block.
    const auto* file = std::get_if<WriteFile>(&u.link);
    const bool filled = file && !file->out.failedInPartialBlock(kReportedBlock);
    failures_.report(f.code, filled ? Statement::Write : Statement::Close, u.name);
    ok = false;
  }
  if (u.ownsFd && ::close(u.fd) != 0 && errno != EINTR && ok && written) {
    failures_.report(writeErrorCode(errno), Statement::Close, u.name);
    ok = false;
  }
  return ok;
}

bool UnitTable::closeAll() {
  bool ok = true;
  for (auto& u : units_) ok = closeUnit(*u) && ok;
  try {
    console_.out.close();
  } catch (const Failure& f) {
    if (!console_.unreported) {
      // The records are a write's; the closing CR LF alone is the close's.
      failures_.report(
          f.code, console_.out.failedInClosingBytes() ? Statement::Close : Statement::Write, "CON");
      ok = false;
    }
  }
  if (console_.unreported) {
    failures_.report(*console_.unreported, Statement::Write, "CON");
    console_.unreported.reset();
    ok = false;
  }
  return ok;
}

}  // namespace recio::detail
