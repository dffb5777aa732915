// What `-o` names, and so how it is written. A regular file, or a name that
// is not there yet, is written under a temporary name in its own directory
// and renamed onto it when the run succeeds; a symbolic link is followed,
// so that its final target is the file replaced and the link stays. Any
// other node (a device, a FIFO, a socket, or one of the run's own
// descriptors such as /dev/stdout) is written in place and never replaced.
#pragma once

#include <sys/types.h>

#include <string>

namespace obsimport {

struct OutputTarget {
  enum Kind {
    NewFile,       // `file` does not exist yet
    ReplacedFile,  // `file` is a regular file the user may write
    InPlace,       // `file` is opened for writing as it is
    Descriptor,    // the run's own open `descriptor`
  } kind = NewFile;
  std::string file;  // the link's final target for a link
  int descriptor = -1;
  // ReplacedFile: the old file's owner and mode, which the new one keeps.
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
};

// False, with `error` (the path's message without the program name), when
// the path cannot be written at all: a directory, a file the user may not
// write, a loop of links.
bool resolveOutputTarget(const std::string& path, OutputTarget& target, std::string& error);

}  // namespace obsimport
