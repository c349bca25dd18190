// The file named on the program's command line, as Windows hands it over
// in UTF-16: the program's own name first, then the file.
#pragma once

#include <optional>
#include <string>

namespace pennaril::win32 {

// The first argument after the program's name, as UTF-8; none without one.
std::optional<std::string> fileArgument(const wchar_t* commandLine);

}  // namespace pennaril::win32
