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

// Flushes `out` and the C stream under it; raises an error with the system's
// reason when any of the output could not be written (a full disk, a closed
// stream), so that a cut table is never taken for a whole one.
void finishStandardOutput(std::ostream& out);

}  // namespace pennaril::cli
