// What the tool does when it is stopped from outside: on POSIX systems by
// SIGINT (Ctrl+C), SIGTERM or SIGHUP, on Windows by Ctrl+C or Ctrl+Break.
#pragma once

namespace pennaril::cli {

// From now on such a stop first removes the temporary file of a save being
// written, then ends the process as the stop would have ended it, so that
// its exit status is the signal's. A signal the tool was started to ignore
// stays ignored.
void removeUnfinishedSaveOnInterrupt();

}  // namespace pennaril::cli
