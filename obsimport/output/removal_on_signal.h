// The temporary output file removed when SIGINT, SIGTERM or SIGHUP ends the
// run: the handler unlinks the name prepared beforehand (async-signal-safe),
// then ends the process by that same signal, as the host expects of a
// command that is interrupted. A signal the run was started with ignored
// (nohup), or one the process already handles, is left as it is.
#pragma once

#include <string>

namespace obsimport {

// The file of that name is removed if one of the signals comes; the
// handlers are installed at the first call.
void removeOnSignal(const std::string& name);
// Nothing is removed any more: the file is renamed into place or gone.
void keepOnSignal();

}  // namespace obsimport
