// The standard descriptors 0 to 2 at the start of a run.
#pragma once

namespace recio {

// A standard stream that is not open must not be taken by a file the run
// opens: it is held by a stand-in that reads as empty and refuses writes,
// so a missing input reads as its end and a missing output is an error.
// Called first thing in main(), before any file is opened.
void holdClosedStandardStreams();

}  // namespace recio
