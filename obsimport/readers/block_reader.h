// A plain full-format or GHCNh file read by several threads at once. The file is cut
// into blocks of bytes; a line belongs to the block its first byte is in,
// so each thread finds its own lines without waiting for the others. Each
// line is decoded and made ready as the one-thread reader does it (the same
// line rules, readIsdLineFast with readIsdLine for what it declines, and
// prepareReport; readIsdLineFastWind when the record is left out; for
// GHCNh a GhcnhReader of each thread's own, set up from the file's first
// header line), and
// the blocks are handed on in file order, so what comes out is the same
// report for report. The threads run ahead of the consumer by a bounded number of
// blocks: memory stays the same whatever the size of the file.
//
// Nor does it grow with the number of lines in a block: a line that is read
// needs its 105 columns, and of the lines that cannot be read a block keeps
// the first UNREADABLE_KEPT and only counts the others. No more than that
// many are ever shown, so a run gives the same warnings as line by line.
//
// A GHCNh header line after the first changes the columns of the rows that
// follow it, which the threads cannot know: a block that meets one stops
// before it (DecodedBlock::goOnAt), and the one-thread reader reads the rest
// of the file from that line. A row whose station has no number stops a
// block as it stops the input (DecodedBlock::failure).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "obsimport/readers/ghcnh/ghcnh.h"
#include "obsimport/report/prepared_report.h"

namespace obsimport {

struct ParallelSettings {
  unsigned threads = 0;  // 0: one a processor the process may use, at most mostThreads
  std::size_t blockSize = 256u << 10;  // at most LineReader::MAX_LINE
  bool sourceWinds = false;            // each report's SourceWind kept beside it
  unsigned mostThreads = 16;           // at most 16
};

// The first header line of a GHCNh file, which sets up each thread's reader.
struct GhcnhStart {
  std::string header;
  bool stationGiven = false;  // as for GhcnhReader
};

// One line's report, by its line within the block (0 for the first).
struct DecodedLine {
  std::uint32_t line;
  PreparedReport report;
};

struct DecodedBlock {
  std::vector<DecodedLine> reports;  // in file order; lines that hold nothing are left out
  // The source's wind of each of `reports`, by its index, when
  // ParallelSettings::sourceWinds (empty otherwise; unset for a line that is
  // no report).
  std::vector<SourceWind> winds;
  std::uint32_t lines = 0;              // the lines that begin in the block
  std::uint32_t unreadableNotKept = 0;  // lines that cannot be read after the first UNREADABLE_KEPT
  std::uint64_t end = 0;                // the byte of the file after the block
  int error = 0;                        // errno of a failed read; the reports before it stand
  // GHCNh: the byte of a header line after the first, where the
  // one-thread reader goes on (kNoByte when none); `lines` are those before it.
  std::uint64_t goOnAt = kNoByte;
  // GHCNh: why the input stops at the line after `lines` (empty when it
  // does not), and whether that is a usage error.
  std::string failure;
  bool failureIsUsage = false;

  static constexpr std::uint64_t kNoByte = ~std::uint64_t(0);
};

class BlockReader {
 public:
  // Reads the regular file open on `fd` (which stays the caller's), of
  // `size` bytes, from its first byte: a full-format file, or a GHCNh one
  // when `ghcnh` is given.
  BlockReader(int fd, std::uint64_t size, const Preparation& how, const ParallelSettings& settings,
              const GhcnhStart* ghcnh = nullptr);
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  static constexpr std::uint32_t UNREADABLE_KEPT = 10;

  // False when no thread could be started: the file is then for the
  // one-thread reader.
  bool started() const { return !workers_.empty(); }

  // The next block in file order, decoded; nullptr after the last. It stays
  // valid until the next call.
  const DecodedBlock* next();

 private:
  // A slot to a cache line pair of its own: the consumer waiting on one
  // slot must not share a line with a thread filling the next.
  struct alignas(128) Slot {
    DecodedBlock block;
    std::int64_t ready = -1;  // the index of the block decoded into it
  };

  void work();
  void decode(std::uint64_t index, DecodedBlock& block, std::vector<char>& buffer,
              GhcnhReader* ghcnh) const;

  const int fd_;
  const std::uint64_t size_;
  const Preparation how_;
  const bool sourceWinds_;
  std::optional<GhcnhStart> ghcnh_;
  std::uint64_t headerAt_ = 0;  // GHCNh: the byte of the first header line
  std::size_t blockSize_;
  std::uint64_t blocks_ = 0;

  std::mutex mutex_;
  std::condition_variable claimable_, ready_;
  std::vector<Slot> slots_;
  std::uint64_t claimed_ = 0;   // blocks given to a thread
  std::uint64_t consumed_ = 0;  // blocks the consumer is done with
  bool handedOut_ = false;      // the consumer holds block consumed_
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// The processors this process may run on (not all the machine has, when
// it is confined to some).
unsigned usableProcessors();

// Whether `fd` is a regular file, and its size.
bool isRegularFile(int fd, std::uint64_t& size);

}  // namespace obsimport
