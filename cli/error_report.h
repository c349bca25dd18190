// The message of a failed command as standard error shows it.
#pragma once

#include <string>

#include "arguments.h"

namespace pennaril::cli {

// `message` naming the file the command worked on: "FILE: message", unless the
// message names a file already.
std::string messageNamingFile(const std::string& message, const Arguments& arguments);

}  // namespace pennaril::cli
