// Paths as the editor holds them: UTF-8 text, with "/" or "\" between folders.
#pragma once

#include <string>
#include <string_view>

namespace pennaril {

// The folder part of `path` (without the last separator), or empty.
std::string folderOf(std::string_view path);

// The name after the last folder separator.
std::string fileNameOf(std::string_view path);

// Whether a file or folder of that name exists; false when it cannot be told.
bool fileExists(std::string_view path);

}  // namespace pennaril
