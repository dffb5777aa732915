/*
 * Matches a unit's name to a device, gives that device's host path, and turns the errno of a
 * failed open into an error code. matchDeviceName looks the name up in one table, and the Device
 * it returns selects the path in devicePath. No state is kept between calls.
 */
#include "units.h"

#include <cerrno>

namespace recio::detail {

namespace {

struct DeviceName {
  std::string_view name;
  Device device;
};

constexpr DeviceName DeviceNames[] = {
    {"CON", Device::Con},   {"USER", Device::User}, {"ERR", Device::Err},
    {"PRN", Device::Prn},   {"LPT1", Device::Lpt1}, {"NUL", Device::Nul},
    {"AUX", Device::Aux},   {"COM1", Device::Com1}, {"LINE", Device::Line},
};

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// Only spaces go, tabs stay; an all-blank string comes back empty.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::optional<Device> matchDeviceName(std::string_view name, std::string_view& bound) {
  // The last dot counts: "con.txt" gives con, but "con.a.b" gives con.a, which matches nothing.
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  // Every name in the table has three or four characters; a name of another length needs this test
  // changed.
  if (stem.size() != 3 && stem.size() != 4) return std::nullopt;
  for (const DeviceName& d : DeviceNames) {
    if (equalsIgnoringCase(stem, d.name)) {
      // A view into the caller's characters, left unset when nothing matches.
      bound = stem;
      return d.device;
    }
  }
  return std::nullopt;
}

std::string_view devicePath(Device d) {
  switch (d) {
    case Device::Con:
    case Device::User:
    case Device::Err: return "";
    case Device::Prn:
    case Device::Lpt1: return "/dev/lp0";
    case Device::Nul: return "/dev/null";
    case Device::Aux:
    case Device::Com1:
    case Device::Line: return "/dev/ttyS0";
  }
  return "";
}

ErrorCode openErrorCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ErrorCode::FileNotFound;
    case EMFILE:
    case ENFILE: return ErrorCode::TooManyOpenFiles;
    default: return ErrorCode::AccessNotAllowed;
  }
}

}  // namespace recio::detail
