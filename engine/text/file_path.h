// File names are held as UTF-8 text. These turn such a name into a path of
// the file system and back without a detour through a narrow code page, so
// that a name outside ASCII means the same file on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pennaril {

std::filesystem::path pathFromUtf8(std::string_view name);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace pennaril
