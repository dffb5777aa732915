/*
 * Decides whether a unit's name means a device or a file, and maps the errno of a failed open to
 * an error code.
 */
#include "devices.h"

#include <cerrno>
#include <cstddef>

namespace recio::detail {

namespace {

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// Only spaces are removed, not tabs; a string of nothing but blanks comes back empty.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

const Device* matchDeviceName(std::string_view name, std::string_view& bound) {
  // The last dot counts: "con.txt" gives the stem "con" and matches CON, while "con.a.txt" gives
  // "con.a" and matches nothing. Without a match, bound is left as it was.
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  for (const Device& d : kDevices) {
    if (equalsIgnoringCase(stem, d.name)) {
      bound = stem;
      return &d;
    }
  }
  return nullptr;
}

ErrorCode openErrorCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ErrorCode::FileNotFound;
    case EMFILE:
    case ENFILE:
      return ErrorCode::TooManyOpenFiles;
    default:
      return ErrorCode::AccessNotAllowed;
  }
}

}  // namespace recio::detail
