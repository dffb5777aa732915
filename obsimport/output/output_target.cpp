#include "obsimport/output/output_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace obsimport {

namespace {

// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name a descriptor
// of the run: written through it, it keeps its position and its append
// mode, which opening the name again would lose.
bool namesDescriptor(const std::string& name, int& fd) {
  if (name == "/dev/stdout" || name == "/dev/stderr") {
    fd = name == "/dev/stdout" ? STDOUT_FILENO : STDERR_FILENO;
    return true;
  }
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t n = prefix.size();
    if (name.compare(0, n, prefix) != 0 || name.size() == n || name.size() > n + 9) continue;
    if (name.find_first_not_of("0123456789", n) != std::string::npos) return false;
    fd = std::atoi(name.c_str() + n);
    return true;
  }
  return false;
}

std::string directoryOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// A link in /proc (another process's descriptor) is not a name to rename
// onto: what it reaches is written in place.
bool isProcessLink(const std::string& name) {
  const std::unique_ptr<char, decltype(&std::free)> dir(
      ::realpath(directoryOf(name).c_str(), nullptr), &std::free);
  return dir && std::strncmp(dir.get(), "/proc/", 6) == 0;
}

}  // namespace

bool resolveOutputTarget(const std::string& path, OutputTarget& target, std::string& error) {
  std::string name = path;
  for (int links = 0;; ++links) {
    if (namesDescriptor(name, target.descriptor)) {
      if (::fcntl(target.descriptor, F_GETFL) == -1) {
        error = path + ": cannot be opened for writing: " + std::strerror(errno);
        return false;
      }
      target.kind = OutputTarget::Descriptor;
      target.file = name;
      return true;
    }
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
      }
      target.kind = OutputTarget::NewFile;
      target.file = name;
      return true;
    }
    if (S_ISLNK(st.st_mode)) {
      if (links == 40) {
        error = path + ": cannot be written: " + std::strerror(ELOOP);
        return false;
      }
      if (isProcessLink(name)) {
        target.kind = OutputTarget::InPlace;
        target.file = name;
        return true;
      }
      char to[PATH_MAX];
      const ssize_t n = ::readlink(name.c_str(), to, sizeof to);
      if (n <= 0 || std::size_t(n) == sizeof to) {
        error = path + ": cannot be written: " +
                std::strerror(n < 0    ? errno
                              : n == 0 ? ENOENT
                                       : ENAMETOOLONG);
        return false;
      }
      const std::string next(to, std::size_t(n));
      name = next[0] == '/' ? next : directoryOf(name) + "/" + next;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      error = path + ": is a directory";
      return false;
    }
    target.file = name;
    if (!S_ISREG(st.st_mode)) {
      target.kind = OutputTarget::InPlace;
      return true;
    }
    // Replacing a file takes only its directory's permission: the file's
    // own says whether the user meant it to be written.
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) {
      error = path + ": cannot be written: " + std::strerror(errno);
      return false;
    }
    target.kind = OutputTarget::ReplacedFile;
    target.owner = st.st_uid;
    target.group = st.st_gid;
    target.mode = st.st_mode & 07777;
    return true;
  }
}

}  // namespace obsimport
