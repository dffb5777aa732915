// The names that bind a unit to a device instead of a file, and what each
// device is on this host.
#pragma once

#include <string_view>

#include "recio/errors.h"

namespace recio::detail {

struct Device {
  // Where the device's records go on this host.
  enum class Host {
    Console,        // the run's own console (standard input and output)
    StandardError,  // the run's standard error, already open
    Path,           // the special file at `path`, opened when bound
  };

  std::string_view name;
  Host host;
  std::string_view path;
  // Whether more than one unit may be bound to the name at once.
  bool mayBindTwice;

  bool isConsole() const { return host == Host::Console; }
};

// One row per name; adding a device is one row.
inline constexpr Device kDevices[] = {
    {"CON", Device::Host::Console, "", false},
    {"USER", Device::Host::Console, "", false},
    {"ERR", Device::Host::StandardError, "", false},
    {"PRN", Device::Host::Path, "/dev/lp0", false},
    {"LPT1", Device::Host::Path, "/dev/lp0", false},
    {"NUL", Device::Host::Path, "/dev/null", true},
    {"AUX", Device::Host::Path, "/dev/ttyS0", false},
    {"COM1", Device::Host::Path, "/dev/ttyS0", false},
    {"LINE", Device::Host::Path, "/dev/ttyS0", false},
};

// The device a name stands for: its part before the last "." (the whole name
// without a ".") is one of the device names, ignoring case. `bound` receives
// the name cut at the ".". Null when the name is a file's.
const Device* matchDeviceName(std::string_view name, std::string_view& bound);

bool equalsIgnoringCase(std::string_view a, std::string_view b);
std::string_view trimBlanks(std::string_view s);

// The error of an open that failed with the host's `err`.
ErrorCode openErrorCode(int err);

}  // namespace recio::detail
