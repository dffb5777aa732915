// Runs a program body in process with its standard streams on files of a
// scratch folder, and hands back every byte it wrote.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "recio/runtime.h"

namespace testing_support {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A folder of its own for each test, removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "recio-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct Captured {
  std::string out;
  std::string err;
  int status = -1;
};

inline Captured runCaptured(const std::function<void(recio::Runtime&)>& body,
                            const std::string& input = "",
                            std::vector<std::string> arguments = {}) {
  ScratchDir dir;
  writeFile(dir / "stdin", input);
  recio::RunOptions options;
  options.arguments = std::move(arguments);
  options.input = ::open((dir / "stdin").c_str(), O_RDONLY);
  options.output = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  options.error = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Captured c;
  const int in = options.input, out = options.output, err = options.error;
  c.status = recio::runProgram(std::move(options), body);
  ::close(in);
  ::close(out);
  ::close(err);
  c.out = readFile(dir / "stdout");
  c.err = readFile(dir / "stderr");
  return c;
}

// The error report block as it stands on standard error.
inline std::string report(const std::string& code, const std::string& where,
                          const std::string& message) {
  return "\r\nrun-time error " + code + ": " + where + ")\r\n- " + message + "\r\n";
}

}  // namespace testing_support
