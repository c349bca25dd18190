// The help of pennaril-cli and of each of its commands, and its version.
#pragma once

#include <string>

namespace pennaril::cli {

// The help of `command`: its usage line, every option on one line, examples
// and the exit codes. For an empty or unknown command, the tool's help.
std::string helpText(const std::string& command);

// "pennaril-cli VERSION" and a line break; the version comes from the build.
std::string versionText();

}  // namespace pennaril::cli
