// The commands of pennaril-cli. Every change runs the engine handlers the
// window runs, so the two never disagree.
#pragma once

#include <iosfwd>

#include "arguments.h"

namespace pennaril::cli {

// Runs the command; returns the exit code (0, or 1 when check found problems).
// Raises UsageError for arguments that cannot be used, other errors for files.
int runCommand(const Arguments& arguments, std::ostream& out);

}  // namespace pennaril::cli
