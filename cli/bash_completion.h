// The completion of pennaril-cli in bash, made from the tool's own tables.
#pragma once

#include <string>

namespace pennaril::cli {

// A bash script that defines the completion function _pennaril_cli and
// registers it for pennaril-cli: the commands, each command's options, the
// values of --format and --plan, start for -c, 1 to 10 and the mission names
// for -m (in double quotes where a name holds a blank or an apostrophe), and
// file names for the files.
std::string bashCompletion();

}  // namespace pennaril::cli
