/*
 * Puts the null device on closed descriptors 0 to 2, so later opens do not take those numbers.
 */
#include "recio/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace recio {

void holdClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int stand = ::open("/dev/null", O_RDONLY);
      // open returns the lowest free number, normally fd itself.
      if (stand >= 0 && stand != fd) {
        ::dup2(stand, fd);
        ::close(stand);
      }
    }
  }
}

}  // namespace recio
