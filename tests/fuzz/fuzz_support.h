// What every fuzz target shares: a scratch folder made once per process,
// the fuzzer's bytes written as files in it, the null device for the
// standard outputs, and a check that a run leaves no descriptor open.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "recio/runtime.h"

namespace fuzz_support {

// The one folder the runs may touch; removed when the process exits.
inline const std::string& scratchDir() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "recio-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::string removeAtExit;
    removeAtExit = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return tmpl;
  }();
  return dir;
}

inline std::string scratchPath(std::string_view name) {
  return scratchDir() + "/" + std::string(name);
}

// Writes the bytes as the whole of the named scratch file; returns its path.
inline std::string writeScratch(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchPath(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::perror("open scratch file");
    std::abort();
  }
  while (size > 0) {
    const ssize_t w = ::write(fd, data, size);
    if (w <= 0) {
      std::perror("write scratch file");
      std::abort();
    }
    data += w;
    size -= std::size_t(w);
  }
  ::close(fd);
  return path;
}

inline int openForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror("open scratch file for reading");
    std::abort();
  }
  return fd;
}

// Standard output and standard error of the runs; opened once.
inline int nullOutput() {
  static const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

// The number of descriptors this process holds open.
inline int openDescriptors() {
  DIR* d = ::opendir("/proc/self/fd");
  if (d == nullptr) return -1;
  int n = 0;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] != '.') ++n;
  }
  ::closedir(d);
  return n;
}

// Runs a program body in process and aborts when it leaves a descriptor open
// or returns an exit status other than 0 or 1.
template <class Body>
int runChecked(recio::RunOptions options, Body&& body) {
  const int before = openDescriptors();
  const int status = recio::runProgram(std::move(options), std::forward<Body>(body));
  const int after = openDescriptors();
  if (after != before) {
    std::fprintf(stderr, "descriptor leak: %d open before the run, %d after\n", before, after);
    std::abort();
  }
  if (status != 0 && status != 1) {
    std::fprintf(stderr, "unexpected exit status %d\n", status);
    std::abort();
  }
  return status;
}

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// A file's size and a hash of its bytes (FNV-1a), read in blocks: what a
// run writes can be a hundred times its input. A missing file is empty.
struct FileDigest {
  std::uint64_t size = 0;
  std::uint64_t hash = 14695981039346656037ULL;
  bool operator==(const FileDigest&) const = default;
};

inline FileDigest digestOf(const std::string& path) {
  FileDigest d;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return d;
  static char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    d.size += std::uint64_t(n);
    for (ssize_t i = 0; i < n; ++i)
      d.hash = (d.hash ^ static_cast<unsigned char>(buf[i])) * 1099511628211ULL;
  }
  ::close(fd);
  return d;
}

// What a run left: its status, its standard output and error, and the file
// it wrote (when it writes one).
struct RunRecord {
  int status = -1;
  FileDigest out, err, written;
  bool operator==(const RunRecord&) const = default;
};

// Runs a program body on the standard input in `inputPath` with the given
// arguments, standard output and error on scratch files. `writtenPath`, when
// not empty, is removed first and read back after the run. `fastPaths` as
// in RunOptions.
template <class Body>
RunRecord runRecorded(std::vector<std::string> arguments, const std::string& inputPath,
                      const std::string& writtenPath, Body& body, bool fastPaths = true) {
  if (!writtenPath.empty()) ::unlink(writtenPath.c_str());
  const std::string outPath = scratchPath("stdout"), errPath = scratchPath("stderr");
  recio::RunOptions options;
  options.arguments = std::move(arguments);
  options.fastPaths = fastPaths;
  options.input = openForReading(inputPath);
  options.output = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  options.error = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (options.output < 0 || options.error < 0) {
    std::perror("open scratch output");
    std::abort();
  }
  const int in = options.input, out = options.output, err = options.error;
  RunRecord r;
  r.status = runChecked(std::move(options), body);
  ::close(in);
  ::close(out);
  ::close(err);
  r.out = digestOf(outPath);
  r.err = digestOf(errPath);
  if (!writtenPath.empty()) r.written = digestOf(writtenPath);
  return r;
}

// Two runs of one input must leave the same bytes: nothing of a run may
// carry over into the next, and the second, on the general path alone, must
// give what the fast paths gave.
template <class Body>
void runTwiceAlike(const std::vector<std::string>& arguments, const std::string& inputPath,
                   const std::string& writtenPath, Body body) {
  const RunRecord first = runRecorded(arguments, inputPath, writtenPath, body);
  const RunRecord second = runRecorded(arguments, inputPath, writtenPath, body, false);
  if (!(first == second)) fail("two runs of one input differ (the second on the general path)");
}

}  // namespace fuzz_support
