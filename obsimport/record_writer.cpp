#include "obsimport/record_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "obsimport/civil_time.h"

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

}  // namespace

void formatRecord(int station, std::int64_t hourStart, const HourFields& f, char out[RECORD_LENGTH + 2]) {
  formatRecord(station, civilOf(hourStart), f, out);
}

void formatRecord(int station, const CivilTime& t, const HourFields& f, char out[RECORD_LENGTH + 2]) {
  digits<5>(out, station);
  digits<2>(out + 5, t.year % 100);
  digits<2>(out + 7, t.month);
  digits<2>(out + 9, t.day);
  digits<2>(out + 11, t.hour);
  switch (f.ceiling.kind) {
    case Ceiling::Missing: std::memcpy(out + 13, "   ", 3); break;
    case Ceiling::Unlimited: std::memcpy(out + 13, "---", 3); break;
    case Ceiling::Height: digits<3>(out + 13, f.ceiling.hundredsOfFeet); break;
  }
  optionalDigits<2>(out + 16, f.windDirection);
  optionalDigits<3>(out + 18, f.windSpeed);
  char* temperature = out + 21;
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
  optionalDigits<2>(out + 24, f.totalCover);
  optionalDigits<2>(out + 26, f.opaqueCover);
  out[28] = '\r';
  out[29] = '\n';
}

RecordOutput::~RecordOutput() { abandon(); }

bool RecordOutput::open(const std::string& path) {
  path_ = path;
  if (path.empty()) {
    fd_ = STDOUT_FILENO;
    return true;
  }
  temporary_ = path + ".XXXXXX";
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    error_ = "cannot create a file beside " + path + ": " + std::strerror(errno);
    temporary_.clear();
    return false;
  }
  // The mode a new file gets from the process's mask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  return true;
}

bool RecordOutput::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = std::string("write failed: ") + std::strerror(n < 0 ? errno : ENOSPC);
      used_ = 0;
      return false;
    }
    done += std::size_t(n);
  }
  used_ = 0;
  return true;
}

bool RecordOutput::write(const char* record, std::size_t size) {
  if (!error_.empty()) return false;
  if (used_ + size > sizeof buffer_ && !flush()) return false;
  std::memcpy(buffer_ + used_, record, size);
  used_ += size;
  return true;
}

bool RecordOutput::commit() {
  if (!error_.empty() || !flush()) return false;
  if (temporary_.empty()) return true;
  if (::fsync(fd_) != 0 && errno != EINVAL) {
    error_ = std::string("write failed: ") + std::strerror(errno);
    return false;
  }
  if (::close(fd_) != 0) {
    fd_ = -1;
    error_ = std::string("write failed: ") + std::strerror(errno);
    return false;
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_ = "cannot rename the output into " + path_ + ": " + std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

void RecordOutput::abandon() {
  if (!temporary_.empty()) {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(temporary_.c_str());
    temporary_.clear();
  } else if (fd_ == STDOUT_FILENO) {
    flush();
  }
  fd_ = -1;
}

}  // namespace obsimport
