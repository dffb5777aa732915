// The unit table: the console pair, and the files and devices bound by
// number on their first use, named by the next command-line argument or at
// the prompt, opened, and closed in the order of binding at the end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "byte_output.h"
#include "console.h"
#include "devices.h"
#include "error_report.h"
#include "line_reader.h"
#include "recio/errors.h"

namespace recio {
struct RunOptions;
}

namespace recio::detail {

// Standard input and output: units 5 and 6, and CON or USER.
struct ConsolePair {
  ConsolePair(int input, int output);

  // Whether typed input is echoed on the screen the records go to.
  bool echoed;
  LineReader in;
  bool inAtEnd = false;
  Console out;
  ConsoleRecords records{out};
  ConsoleLineRecords lineRecords{out};  // of a file that is the console output
  // A failure of the console found while sending it before a report,
  // reported when the run closes.
  std::optional<ErrorCode> unreported;
};

// What a unit is bound to.
struct ReadFile {  // a file that is read
  explicit ReadFile(int fd) : reader(fd, false) {}
  LineReader reader;
  bool atEnd = false;
  // Records in bulk: after a hand-out of which nothing was taken, the next
  // `bulkPause` records go to the general read alone; the pause doubles
  // while nothing is taken, up to 4096 records, so a file of records no
  // fast path takes costs the general read and little more.
  unsigned bulkPause = 0;
  unsigned bulkBackoff = 1;
  std::size_t handedOut = 0;  // bytes of the last hand-out
};
struct WriteFile {  // a file that is written: records end in CR LF
  WriteFile(int fd, std::size_t capacity, bool cut) : out(fd, capacity, cut) {}
  ByteOutput out;
  FileRecords records{out};
};
struct DeviceLink {  // a device other than the console: carriage control
  explicit DeviceLink(const Device& d) : device(&d) {}
  const Device* device;
  std::unique_ptr<LineReader> reader;  // made by the first read
  bool atEnd = false;
  std::unique_ptr<Console> out;  // made by the first write
  std::unique_ptr<ConsoleRecords> records;
};
struct ConsoleLink {};     // CON or USER: the console itself
struct ThroughConsole {};  // a file that is the console output under another name

struct Unit {
  int number = 0;
  std::string name;  // as bound: trimmed, a device name cut at its "."
  int fd = -1;
  bool ownsFd = false;
  // A regular file, identified by device and inode.
  std::optional<std::pair<dev_t, ino_t>> identity;
  // Built in place once the unit is opened.
  std::variant<std::monostate, ReadFile, WriteFile, DeviceLink, ConsoleLink, ThroughConsole> link;
};

// At most this many entries, the console's included.
inline constexpr std::size_t kUnitTableSize = 21;

class UnitTable {
 public:
  UnitTable(const RunOptions& options, ConsolePair& console, RunFailures& failures);

  // The unit of the number, bound on its first use (for a read or a write).
  Unit& resolve(int number, bool forWrite);

  // The unit of the number when it is bound already, else null.
  Unit* find(int number);

  // Where the records of a write to the unit go; null when it cannot be
  // written (a file bound for reading).
  RecordSink* recordsOf(Unit& u);

  // Closes every bound unit in the order of binding, then the console. A
  // failure is reported and nothing more is tried on that unit. False when
  // one failed.
  bool closeAll();

 private:
  std::string askFileName(int number);
  Unit& bind(int number, bool forWrite);
  void openFile(Unit& u, bool forWrite);
  bool closeUnit(Unit& u);

  const RunOptions& options_;
  ConsolePair& console_;
  RunFailures& failures_;
  std::size_t nextArgument_ = 0;
  std::vector<std::unique_ptr<Unit>> units_;  // in the order of binding
  Unit* last_ = nullptr;
};

}  // namespace recio::detail
