#include "obsimport/output/removal_on_signal.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace obsimport {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A name longer than PATH_MAX cannot have been created, so it never needs
// to be held.
char gName[PATH_MAX + 1];
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads the flag");

extern "C" void removeAndEnd(int signal) {
  if (gArmed.load()) ::unlink(gName);
  ::signal(signal, SIG_DFL);
  // Delivered, by the default action, once the handler returns.
  ::raise(signal);
}

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = removeAndEnd;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  // Only where the default would end the run: a signal ignored, or one the
  // process running the import handles itself, is left as it is.
  for (int s : kSignals) {
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && (old.sa_flags & SA_SIGINFO) == 0 &&
        old.sa_handler == SIG_DFL)
      ::sigaction(s, &action, nullptr);
  }
}

}  // namespace

void removeOnSignal(const std::string& name) {
  static const bool installed = (installHandlers(), true);
  (void)installed;
  gArmed.store(false);
  if (name.size() >= sizeof gName) return;
  std::memcpy(gName, name.c_str(), name.size() + 1);
  gArmed.store(true);
}

void keepOnSignal() {
  gArmed.store(false);
}

}  // namespace obsimport
