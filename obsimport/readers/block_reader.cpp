#include "obsimport/readers/block_reader.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "obsimport/readers/isd/fast_isd_line.h"
#include "obsimport/source/line_cut.h"
#include "obsimport/source/line_reader.h"

namespace obsimport {

namespace {

constexpr std::uint64_t kReadOn = 4u << 10;  // read past a block for its last line
constexpr unsigned kMostThreads = 16;
constexpr std::size_t kAlignment = 4096;

// Up to `n` bytes from offset `at`: the count read, short only at the end
// of the file, or -1 with errno.
ssize_t readAt(int fd, char* out, std::size_t n, std::uint64_t at) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out + got, n - got, off_t(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += std::size_t(r);
  }
  return ssize_t(got);
}

}  // namespace

unsigned usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

bool isRegularFile(int fd, std::uint64_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = std::uint64_t(st.st_size);
  return true;
}

BlockReader::BlockReader(int fd, std::uint64_t size, const Preparation& how,
                         const ParallelSettings& settings, const GhcnhStart* ghcnh)
    : fd_(fd),
      size_(size),
      how_(how),
      sourceWinds_(settings.sourceWinds),
      blockSize_(std::clamp<std::size_t>(settings.blockSize, 1, std::size_t(kMaxLine))) {
  if (ghcnh != nullptr) {
    ghcnh_ = *ghcnh;
    // The first header line is the file's first line that is not empty:
    // only empty lines (LF or CR LF) come before it.
    char c[2];
    while (headerAt_ < size_) {
      const ssize_t n = readAt(fd_, c, 2, headerAt_);
      if (n >= 1 && c[0] == '\n')
        headerAt_ += 1;
      else if (n == 2 && c[0] == '\r' && c[1] == '\n')
        headerAt_ += 2;
      else
        break;
    }
  }
  blocks_ = (size_ + blockSize_ - 1) / blockSize_;
  unsigned threads = settings.threads != 0 ? settings.threads : usableProcessors();
  threads = std::clamp(threads, 1u, std::clamp(settings.mostThreads, 1u, kMostThreads));
  if (std::uint64_t(threads) > blocks_) threads = unsigned(std::max<std::uint64_t>(blocks_, 1));
  // Four blocks a thread: one being decoded, the others waiting for the
  // consumer, so that a thread seldom waits for it.
  slots_.resize(std::size_t(threads) * 4);
  for (unsigned i = 0; i < threads; ++i) {
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // the threads started so far do the work
    }
  }
}

BlockReader::~BlockReader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  claimable_.notify_all();
  for (std::thread& t : workers_) t.join();
}

const DecodedBlock* BlockReader::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (handedOut_) {
    handedOut_ = false;
    ++consumed_;
    claimable_.notify_one();
  }
  if (consumed_ == blocks_) return nullptr;
  Slot& slot = slots_[consumed_ % slots_.size()];
  ready_.wait(lock, [&] { return slot.ready == std::int64_t(consumed_); });
  handedOut_ = true;
  return &slot.block;
}

void BlockReader::work() {
  std::vector<char> buffer;
  std::optional<GhcnhReader> ghcnh;
  if (ghcnh_) {
    ghcnh.emplace(ghcnh_->stationGiven, true);  // blocks are a fast path: so are its numbers
    Report report;
    ghcnh->readLine(ghcnh_->header, report);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A block's slot is free once the block a round of slots before it is consumed.
    claimable_.wait(lock, [&] {
      return stopping_ || (claimed_ < blocks_ && claimed_ < consumed_ + slots_.size());
    });
    if (stopping_) return;
    const std::uint64_t index = claimed_++;
    Slot& slot = slots_[index % slots_.size()];
    lock.unlock();
    decode(index, slot.block, buffer, ghcnh ? &*ghcnh : nullptr);
    lock.lock();
    slot.ready = std::int64_t(index);
    if (index == consumed_) ready_.notify_one();
  }
}

void BlockReader::decode(std::uint64_t index, DecodedBlock& block, std::vector<char>& buffer,
                         GhcnhReader* ghcnh) const {
  block.reports.clear();
  block.goOnAt = DecodedBlock::kNoByte;
  block.failure.clear();
  block.failureIsUsage = false;
  block.winds.clear();
  block.lines = 0;
  block.unreadableNotKept = 0;
  block.error = 0;
  const std::uint64_t first = index * blockSize_;
  const std::uint64_t last = std::min(size_, first + blockSize_);  // after the block
  block.end = last;

  // The buffer holds the file's bytes from the block's first, at an address
  // aligned as a page is: the kernel copies aligned bytes much faster.
  std::uint64_t held = 0;
  std::uint64_t fileEnd = size_;  // earlier if the file is found shorter
  std::size_t skip = 0;           // bytes of the storage before the aligned start
  const auto data = [&] { return buffer.data() + skip; };
  const auto readTo = [&](std::uint64_t to) {
    to = std::min(to, fileEnd);
    if (first + held >= to) return true;
    const std::size_t want = std::size_t(to - first - held);
    const std::size_t before = skip;
    if (buffer.size() < before + held + want + kAlignment)
      buffer.resize(before + held + want + kAlignment);
    skip = std::size_t(-reinterpret_cast<std::uintptr_t>(buffer.data()) % kAlignment);
    if (skip != before)
      std::memmove(buffer.data() + skip, buffer.data() + before, std::size_t(held));
    const ssize_t n = readAt(fd_, data() + held, want, first + held);
    if (n < 0) {
      block.error = errno;
      return false;
    }
    held += std::uint64_t(n);
    if (std::size_t(n) < want) fileEnd = first + held;
    return true;
  };
  const auto at = [&](std::uint64_t offset) { return data() + (offset - first); };
  const auto findLf = [&](std::uint64_t begin, std::uint64_t end) -> std::uint64_t {
    if (begin >= end) return end;
    const void* lf = std::memchr(at(begin), '\n', std::size_t(end - begin));
    return lf == nullptr ? end : first + std::uint64_t(static_cast<const char*>(lf) - data());
  };

  // The byte before the block tells whether a line begins at its first.
  bool begins = first == 0;
  if (!begins) {
    char before = 0;
    const ssize_t n = readAt(fd_, &before, 1, first - 1);
    if (n < 0) {
      block.error = errno;
      return;
    }
    if (n == 0) return;  // the file is shorter than it was
    begins = before == '\n';
  }
  if (!readTo(last)) return;
  Report report;                 // each reader sets every part of it
  std::uint32_t unreadable = 0;  // lines of the block that cannot be read
  std::uint64_t line = first;    // where the next line begins
  if (!begins) line = findLf(first, std::min(last, first + held)) + 1;
  while (line < last && line < fileEnd) {
    // Its end, reading on past the block as far as the line goes.
    const std::uint64_t limit = line + kLongLineSpan;
    std::uint64_t scanned = line;
    std::uint64_t lf = 0;
    bool found = false;
    for (;;) {
      const std::uint64_t upTo = std::min(first + held, limit);
      lf = findLf(scanned, upTo);
      if (lf < upTo) {
        found = true;
        break;
      }
      scanned = upTo;
      if (scanned >= limit || scanned >= fileEnd) break;
      // A failed read gives no cut-off line.
      if (!readTo(std::min(limit, scanned + kReadOn))) return;
    }
    // A line with no LF within the span is too long, whatever follows.
    const bool complete = found || scanned >= fileEnd;
    const CutLine cut = cutLine(at(line), std::size_t((found ? lf : scanned) - line));
    const std::uint64_t length = cut.length;
    const std::uint32_t number = block.lines++;
    DecodedLine& d = block.reports.emplace_back();
    d.line = number;
    bool kept = true;
    if (!complete || cut.tooLong) {
      d.report.kind = PreparedReport::Kind::Unreadable;
      d.report.reason = "longer than 1 MiB";
    } else {
      const std::string_view text(at(line), std::size_t(length));
      LineResult r;
      if (ghcnh == nullptr) {
        r = how_.record ? readIsdLineFastFirst(text, report)
                        : readIsdLineFastWindFirst(text, report);
      } else {
        // A header line after the first is left to the one-thread reader,
        // and so is every line after it.
        if (line != headerAt_ && looksLikeGhcnhHeader(text)) block.goOnAt = line;
        if (block.goOnAt == DecodedBlock::kNoByte) r = ghcnh->readLine(text, report);
        if (block.goOnAt == DecodedBlock::kNoByte && !ghcnh->failure().empty()) {
          block.failure = ghcnh->failure();
          block.failureIsUsage = ghcnh->failureIsUsage();
        }
        if (block.goOnAt != DecodedBlock::kNoByte || !block.failure.empty()) {
          block.reports.pop_back();
          --block.lines;
          return;
        }
      }
      kept = prepareReport(r, report, how_, d.report);
    }
    if (kept && d.report.kind == PreparedReport::Kind::Unreadable &&
        unreadable++ >= BlockReader::UNREADABLE_KEPT) {
      kept = false;
      ++block.unreadableNotKept;
    }
    if (!kept) {
      block.reports.pop_back();
    } else if (sourceWinds_) {
      block.winds.push_back(d.report.kind == PreparedReport::Kind::Report ? report.fields.source
                                                                          : SourceWind{});
    }
    // A line too long to end within the span ends past the block.
    line = found ? lf + 1 : last;
  }
}

}  // namespace obsimport
