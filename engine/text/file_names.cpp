/*
 * Splits paths at the last "/" or "\", whichever comes later, and asks the file system whether a
 * path exists; "a/b\c" gives the folder "a/b" and the name "c".
 */
#include "text/file_names.h"

#include <filesystem>

#include "text/file_path.h"

#include <system_error>

namespace pennaril {

std::string folderOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? std::string()
                                             : std::string(path.substr(0, separator));
}

std::string fileNameOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

bool fileExists(std::string_view path) {
  // With an error code passed in, a failed query returns false instead of throwing a filesystem
  // error.
  std::error_code error;
  return std::filesystem::exists(pathFromUtf8(path), error);
}

}  // namespace pennaril
