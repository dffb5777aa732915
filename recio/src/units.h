// Units: the console pair, and the files and devices bound by number on
// their first use (the unit table).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "byte_output.h"
#include "console.h"
#include "line_reader.h"
#include "recio/errors.h"
#include "walk.h"

namespace recio::detail {

// Names that bind a unit to a device instead of a file.
enum class Device { Con, User, Err, Prn, Lpt1, Nul, Aux, Com1, Line };

// The device a name stands for: its part before the last "." (the whole name
// without a ".") is one of the device names, ignoring case. `bound` receives
// the name cut at the ".".
std::optional<Device> matchDeviceName(std::string_view name, std::string_view& bound);

// What a device is on this host: the path it is opened by (empty for the
// console and standard error, which need no opening).
std::string_view devicePath(Device d);

ErrorCode openErrorCode(int err);

struct Unit {
  enum class Kind { File, Device, Console };  // Console: CON or USER, the console's own state

  int number = 0;
  std::string name;  // as bound: trimmed, a device name cut at its "."
  Kind kind = Kind::File;
  std::optional<Device> device;
  int fd = -1;
  bool ownsFd = false;
  bool regular = false;  // a regular file, identified by device and inode
  dev_t dev = 0;
  ino_t ino = 0;

  std::unique_ptr<LineReader> reader;
  bool atEnd = false;
  std::unique_ptr<ByteOutput> file;        // a file: records end in CR LF
  std::unique_ptr<ConsoleOutput> console;  // a device: carriage control
  bool throughConsole = false;  // a file that is the console output itself
  std::unique_ptr<RecordOutput> records;  // where its written records go
  bool closed = false;
};

// At most this many entries, the console's included.
inline constexpr std::size_t kUnitTableSize = 21;

bool equalsIgnoringCase(std::string_view a, std::string_view b);
std::string_view trimBlanks(std::string_view s);

}  // namespace recio::detail
