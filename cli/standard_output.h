// The standard output: what a command printed counts only once it got there.
#pragma once

#include <ostream>
#include <stdexcept>

namespace pennaril::cli {

// Output that could not reach the standard output; it names no file.
class StandardOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reader of the standard output closed it before the output ended
// (`pennaril-cli show FILE | head`): it wanted no more, so the tool ends
// without a message.
class StandardOutputClosed : public std::exception {
 public:
  const char* what() const noexcept override { return "The standard output was closed."; }
};

// The exit code of a tool whose reader closed the standard output: on POSIX
// systems SIGPIPE ends it, which a shell reports as 128 + 13; Windows gives
// the same number.
inline constexpr int kClosedOutputExitCode = 141;

// Flushes `out` and the C stream under it; raises an error with the system's
// reason when any of the output could not be written (a full disk, a closed
// stream), so that a cut table is never taken for a whole one; raises
// StandardOutputClosed instead when the reader closed the stream.
void finishStandardOutput(std::ostream& out);

}  // namespace pennaril::cli
