// A program run on a pseudo-terminal, driven like a person at the keyboard:
// what is typed goes to the master side, and every byte the program sends to
// the terminal (standard output and standard error alike) is collected there.
//
// The terminal keeps canonical input (line editing, VEOF, VLNEXT) but sends
// the program's output unchanged: no CR insertion before a line feed, so the
// bytes collected are the bytes written. The echo of typed characters is off
// unless asked for.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pty_support {

struct PtyOptions {
  bool echo = false;      // the terminal echoes what is typed
  std::string directory;  // where the program starts; empty: the current one
};

class PtySession {
 public:
  PtySession(const std::string& program, const std::vector<std::string>& arguments,
             const PtyOptions& options = {}) {
    termios tio = defaultTermios();
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag |= ICANON | ISIG | IEXTEN;
    if (options.echo)
      tio.c_lflag |= ECHO;
    else
      tio.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::forkpty(&master_, nullptr, &tio, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }

  ~PtySession() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends the bytes as typed keys.
  void type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t n = ::write(master_, keys.data(), keys.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("write to the terminal failed");
      keys.remove_prefix(std::size_t(n));
    }
  }

  // Collects output until `text` has arrived (anywhere after what was
  // collected before the call is not required: the whole output counts).
  // False when the program ends or the time runs out first.
  bool waitFor(std::string_view text, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output_.find(text) == std::string::npos) {
      if (!readSome(deadline)) return false;
    }
    return true;
  }

  // Collects the rest of the output and the exit status (-1 when the program
  // did not end in time or was ended by a signal).
  int finish(int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (readSome(deadline)) {
    }
    for (;;) {
      int status = 0;
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      ::usleep(10000);
    }
  }

  // Every byte the terminal has received so far.
  const std::string& output() const { return output_; }

 private:
  static termios defaultTermios() {
    int m = -1, s = -1;
    if (::openpty(&m, &s, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty failed");
    termios tio{};
    ::tcgetattr(s, &tio);
    ::close(s);
    ::close(m);
    return tio;
  }

  // False at the end of the output (the program closed the terminal) or at
  // the deadline.
  bool readSome(std::chrono::steady_clock::time_point deadline) {
    if (ended_) return false;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      const int r = ::poll(&p, 1, int(left.count()));
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) return false;
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) {
        output_.append(buf, std::size_t(n));
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      ended_ = true;  // EIO: every descriptor of the slave side is closed
      return false;
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool ended_ = false;
  std::string output_;
};

}  // namespace pty_support
