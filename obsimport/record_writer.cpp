#include "obsimport/record_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "obsimport/civil_time.h"
#include "obsimport/output_target.h"
#include "obsimport/removal_on_signal.h"

namespace obsimport {

namespace {

// "00" to "99", two characters each.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last W digits of a value that is not negative.
template <int W>
[[gnu::always_inline]] inline void digits(char* out, int value) {
  unsigned v = unsigned(value);
  int i = W;
  for (; i >= 2; i -= 2) {
    std::memcpy(out + i - 2, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (i == 1) out[0] = char('0' + v % 10);
}

template <int W>
[[gnu::always_inline]] inline void optionalDigits(char* out, const std::optional<int>& value) {
  if (value) digits<W>(out, *value);
  else std::memset(out, ' ', std::size_t(W));
}

// The writer's columns, from the record layer's layout.
using recio::CompressedField;
template <CompressedField F>
inline constexpr std::size_t kAt = recio::compressedColumn(F).offset;
template <CompressedField F>
inline constexpr int kWidth = recio::compressedColumn(F).width;

// The tie of the writing below to the layout: each field's column holds the
// largest value the writer puts there (the ranges of the station option and
// of HourFields) whole, and the temperature is three columns, a sign and two
// digits down to -99, or up to three digits. The record is its fields one
// after the other (the layout holds to that), so filling each of them leaves
// no column of `out` as it was.
constexpr int digitCount(int value) {
  return value < 10 ? 1 : 1 + digitCount(value / 10);
}
constexpr bool holdsWhole(CompressedField field, int largest) {
  return recio::compressedColumn(field).width >= digitCount(largest);
}
static_assert(holdsWhole(CompressedField::Station, 99999) &&
              holdsWhole(CompressedField::Year, 99) && holdsWhole(CompressedField::Month, 12) &&
              holdsWhole(CompressedField::Day, 31) && holdsWhole(CompressedField::Hour, 23) &&
              holdsWhole(CompressedField::Ceiling, 999) &&
              holdsWhole(CompressedField::WindDirection, 36) &&
              holdsWhole(CompressedField::WindSpeed, 999) &&
              holdsWhole(CompressedField::TotalCover, 10) &&
              holdsWhole(CompressedField::OpaqueCover, 10));
static_assert(kWidth<CompressedField::Temperature> == 3);

template <CompressedField F>
[[gnu::always_inline]] inline void putDigits(char* out, int value) {
  digits<kWidth<F>>(out + kAt<F>, value);
}

template <CompressedField F>
[[gnu::always_inline]] inline void putOptional(char* out, const std::optional<int>& value) {
  optionalDigits<kWidth<F>>(out + kAt<F>, value);
}

}  // namespace

void formatRecord(int station, std::int64_t hourStart, const HourFields& f, char out[RECORD_LENGTH + 2]) {
  formatRecord(station, civilOf(hourStart), f, out);
}

void formatRecord(int station, const CivilTime& t, const HourFields& f, char out[RECORD_LENGTH + 2]) {
  putDigits<CompressedField::Station>(out, station);
  putDigits<CompressedField::Year>(out, t.year % 100);
  putDigits<CompressedField::Month>(out, t.month);
  putDigits<CompressedField::Day>(out, t.day);
  putDigits<CompressedField::Hour>(out, t.hour);
  char* ceiling = out + kAt<CompressedField::Ceiling>;
  switch (f.ceiling.kind) {
    case Ceiling::Missing: std::memset(ceiling, ' ', recio::kNoCeiling.size()); break;
    case Ceiling::Unlimited:
      // character by character: the compiler stores the constants themselves
      for (std::size_t i = 0; i < recio::kNoCeiling.size(); ++i) ceiling[i] = recio::kNoCeiling[i];
      break;
    case Ceiling::Height: putDigits<CompressedField::Ceiling>(out, f.ceiling.hundredsOfFeet); break;
  }
  putOptional<CompressedField::WindDirection>(out, f.windDirection);
  putOptional<CompressedField::WindSpeed>(out, f.windSpeed);
  char* temperature = out + kAt<CompressedField::Temperature>;
  std::memset(temperature, ' ', 3);
  if (f.temperature && *f.temperature < 0) {
    temperature[0] = '-';
    digits<2>(temperature + 1, -*f.temperature);
  } else if (f.temperature) {
    // right-aligned, no leading zeros
    int v = *f.temperature, i = 2;
    do {
      temperature[i--] = char('0' + v % 10);
      v /= 10;
    } while (v > 0);
  }
  putOptional<CompressedField::TotalCover>(out, f.totalCover);
  putOptional<CompressedField::OpaqueCover>(out, f.opaqueCover);
  out[RECORD_LENGTH] = '\r';
  out[RECORD_LENGTH + 1] = '\n';
}

RecordOutput::~RecordOutput() { abandon(); }

bool RecordOutput::failed(const std::string& what, int error) {
  error_ = name_ + ": " + what + ": " + std::strerror(error);
  return false;
}

bool RecordOutput::open(const std::string& path) {
  name_ = path.empty() ? "standard output" : path;
  OutputTarget target;
  if (path.empty()) {
    target.kind = OutputTarget::Descriptor;
    target.descriptor = STDOUT_FILENO;
  } else if (!resolveOutputTarget(path, target, error_)) {
    return false;
  }
  switch (target.kind) {
    case OutputTarget::Descriptor:
      fd_ = target.descriptor;
      streamed_ = true;
      return true;
    case OutputTarget::InPlace:
      // A FIFO waits here for its reader, as it does for any writer.
      fd_ = ::open(target.file.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) return failed("cannot be opened for writing", errno);
      ownsFd_ = streamed_ = true;
      return true;
    case OutputTarget::NewFile:
    case OutputTarget::ReplacedFile:
      break;
  }
  file_ = target.file;
  std::string temporary = file_ + ".XXXXXX";
  fd_ = ::mkstemp(temporary.data());
  if (fd_ < 0) {
    error_ = "cannot create a file beside " + file_ + ": " + std::strerror(errno);
    return false;
  }
  ownsFd_ = true;
  temporary_ = temporary;
  removeOnSignal(temporary_);
  if (target.kind == OutputTarget::ReplacedFile) {
    // The old file's owner (where the user may give it) and mode; the
    // set-id bits only with the owner.
    const bool owned = ::fchown(fd_, target.owner, target.group) == 0;
    ::fchmod(fd_, target.mode & (owned ? 07777 : 0777));
  } else {
    // The mode a new file gets from the process's mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  return true;
}

bool RecordOutput::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      used_ = 0;
      return failed("write failed", n < 0 ? errno : ENOSPC);
    }
    done += std::size_t(n);
    written_ += std::uint64_t(n);
  }
  used_ = 0;
  return true;
}

bool RecordOutput::write(const char* bytes, std::size_t size) {
  if (!error_.empty()) return false;
  // Bytes of any size: what does not fit in the buffer goes through it in
  // pieces.
  while (used_ + size > sizeof buffer_) {
    const std::size_t part = sizeof buffer_ - used_;
    std::memcpy(buffer_ + used_, bytes, part);
    used_ += part;
    bytes += part;
    size -= part;
    if (!flush()) return false;
  }
  std::memcpy(buffer_ + used_, bytes, size);
  used_ += size;
  return true;
}

bool RecordOutput::commit() {
  if (!error_.empty() || !flush()) return false;
  const int fd = fd_;
  if (temporary_.empty()) {
    if (!ownsFd_) return true;
    fd_ = -1;
    ownsFd_ = false;
    return ::close(fd) == 0 || failed("write failed", errno);
  }
  if (::fsync(fd) != 0 && errno != EINVAL) return failed("write failed", errno);
  fd_ = -1;
  ownsFd_ = false;
  if (::close(fd) != 0) return failed("write failed", errno);
  if (::rename(temporary_.c_str(), file_.c_str()) != 0) {
    error_ = "cannot rename the output into " + file_ + ": " + std::strerror(errno);
    return false;
  }
  keepOnSignal();
  temporary_.clear();
  return true;
}

void RecordOutput::abandon() {
  if (!temporary_.empty()) {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(temporary_.c_str());
    keepOnSignal();
    temporary_.clear();
  } else if (fd_ >= 0) {
    flush();
    if (ownsFd_) ::close(fd_);
  }
  fd_ = -1;
  ownsFd_ = false;
}

}  // namespace obsimport
