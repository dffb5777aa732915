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

// The last `width` digits of a value that is not negative.
void digits(char* out, int width, int value) {
  unsigned v = unsigned(value);
  int i = width;
  for (; i >= 2; i -= 2) {
    std::memcpy(out + i - 2, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (i == 1) out[0] = char('0' + v % 10);
}

void optionalDigits(char* out, int width, const std::optional<int>& value) {
  if (value) digits(out, width, *value);
  else std::memset(out, ' ', std::size_t(width));
}

}  // namespace

void formatRecord(int station, std::int64_t hourStart, const HourFields& f, char out[RECORD_LENGTH + 2]) {
  const CivilTime t = civilOf(hourStart);
  digits(out, 5, station);
  digits(out + 5, 2, t.year % 100);
  digits(out + 7, 2, t.month);
  digits(out + 9, 2, t.day);
  digits(out + 11, 2, t.hour);
  switch (f.ceiling.kind) {
    case Ceiling::Missing: std::memcpy(out + 13, "   ", 3); break;
    case Ceiling::Unlimited: std::memcpy(out + 13, "---", 3); break;
    case Ceiling::Height: digits(out + 13, 3, f.ceiling.hundredsOfFeet); break;
  }
  optionalDigits(out + 16, 2, f.windDirection);
  optionalDigits(out + 18, 3, f.windSpeed);
  char* temperature = out + 21;
  std::memset(temperature, ' ', 3);
  if (f.temperature && *f.temperature < 0) {
    temperature[0] = '-';
    digits(temperature + 1, 2, -*f.temperature);
  } else if (f.temperature) {
    // right-aligned, no leading zeros
    int v = *f.temperature, i = 2;
    do {
      temperature[i--] = char('0' + v % 10);
      v /= 10;
    } while (v > 0);
  }
  optionalDigits(out + 24, 2, f.totalCover);
  optionalDigits(out + 26, 2, f.opaqueCover);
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
