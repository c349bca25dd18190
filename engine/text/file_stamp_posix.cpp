// File stamps on POSIX systems, from stat.
#include <sys/stat.h>
#include <unistd.h>

#include "text/file_stamp.h"
#include "text/file_stamp_posix.h"

namespace pennaril {

namespace {

std::int64_t nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileStamp stampOfStatus(const struct stat& status) {
  FileStamp stamp;
  stamp.present = true;
  stamp.device = static_cast<std::uint64_t>(status.st_dev);
  stamp.index = static_cast<std::uint64_t>(status.st_ino);
  stamp.size = static_cast<std::uint64_t>(status.st_size);
  stamp.modified = nanoseconds(status.st_mtim);
  stamp.changed = nanoseconds(status.st_ctim);
  return stamp;
}

FileStamp stampOfOpenFile(int file) {
  struct stat status {};
  return ::fstat(file, &status) == 0 ? stampOfStatus(status) : FileStamp{};
}

void waitForWriteUnderWay(int file) {
#ifdef SEEK_DATA
  // Looking for data takes the lock that a write into the file holds to its
  // end, on the file systems that have one (ext4, Btrfs, tmpfs); the answer
  // itself does not matter, and the reading goes on where it was.
  const off_t at = ::lseek(file, 0, SEEK_CUR);
  if (at < 0) return;
  [[maybe_unused]] const off_t data = ::lseek(file, 0, SEEK_DATA);
  [[maybe_unused]] const off_t back = ::lseek(file, at, SEEK_SET);
#else
  (void)file;
#endif
}

FileStamp stampOfFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? stampOfStatus(status) : FileStamp{};
}

}  // namespace pennaril
