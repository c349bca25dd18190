// A chain of folders whose path is longer than the system takes in one call
// (PATH_MAX, 4,096 bytes on Linux), for the checks that such paths work. It
// is made, read and removed one folder at a time, relative to open folders,
// since no call that takes the whole path would succeed.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace pennaril::test {

class DeepFolder {
 public:
  // Folders of 200-character names under `root` until the path passes `length`.
  explicit DeepFolder(const std::filesystem::path& root, std::size_t length = PATH_MAX + 100)
      : path_(root.string()) {
    folders_.push_back(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string name(200, 'd');
    while (path_.size() <= length) {
      ::mkdirat(folders_.back(), name.c_str(), 0755);
      folders_.push_back(
          ::openat(folders_.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      path_ += "/" + name;
    }
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;
  ~DeepFolder() {
    // Everything in the deepest folder first, then each folder from its parent.
    for (std::size_t level = folders_.size(); level-- > 0;) {
      clear(folders_[level]);
      ::close(folders_[level]);
    }
  }

  // The whole path of the deepest folder, or of `name` in it.
  const std::string& path() const { return path_; }
  std::string path(const std::string& name) const { return path_ + "/" + name; }
  // The deepest folder, open.
  int folder() const { return folders_.back(); }

  void write(const std::string& name, const std::string& bytes) const {
    const int file =
        ::openat(folder(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(file, bytes.data(), bytes.size());
    ::close(file);
  }
  std::string read(const std::string& name) const {
    const int file = ::openat(folder(), name.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return "(cannot be read)";
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
    ::close(file);
    return bytes;
  }
  void link(const std::string& name, const std::string& target) const {
    ::symlinkat(target.c_str(), folder(), name.c_str());
  }
  bool isLink(const std::string& name) const {
    struct stat status {};
    return ::fstatat(folder(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(status.st_mode);
  }
  // The names in the deepest folder.
  std::vector<std::string> entries() const {
    std::vector<std::string> names = namesIn(folder());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  // Removes the files, links and empty folders in `folder`.
  static void clear(int folder) {
    for (const std::string& name : namesIn(folder)) {
      if (::unlinkat(folder, name.c_str(), 0) != 0) ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
  }
  static std::vector<std::string> namesIn(int folder) {
    std::vector<std::string> names;
    std::error_code error;
    // /proc/self/fd names the open folder by a short path.
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd/" + std::to_string(folder), error)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string path_;
  std::vector<int> folders_;
};

}  // namespace pennaril::test
