/*
 * Goes through std::u8string in both directions, because that type tells std::filesystem the bytes
 * are UTF-8.
 */
#include "text/file_path.h"

namespace pennaril {

std::filesystem::path pathFromUtf8(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace pennaril
