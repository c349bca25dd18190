// What tells one version of a file from another without reading it again:
// a read takes the file's stamp, and a save compares it with the file it is
// about to replace, so that nothing another program wrote meanwhile is lost.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pennaril {

// A file's identity (device and inode; on Windows the volume's serial
// number and the file index), size, and last modification and change times
// to the nanosecond. A default stamp stands for no file at all.
struct FileStamp {
  bool present = false;  // a file was there
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the system's epoch
  std::int64_t changed = 0;

  bool operator==(const FileStamp&) const = default;
  // Whether both are the same file, whatever was written into it.
  bool sameFile(const FileStamp& other) const {
    return present == other.present && device == other.device && index == other.index;
  }
};

// A version of a file as read or written: its stamp, and the digest of its
// bytes (ContentDigest), which tells whether a file holds them still when
// its stamp moved without its content changing.
struct FileVersion {
  FileStamp stamp;
  std::uint64_t digest = 0;
};

// The stamp of what the name `path` leads to now, links followed; a default
// stamp when nothing is there or it cannot be asked.
FileStamp stampOfFile(const std::string& path);

// How often a file that changes while it is read is read again before the
// read is refused (FileChangedWhileReadError).
inline constexpr int kReadsAgainOnChange = 2;

// Called after the bytes of a file were read and before its stamp is taken
// again, with the file's name and the number of the read (0 for the first):
// a test changes the file there. Empty in the program; set it for the
// duration of a test only.
using FileReadObserver = std::function<void(const std::string& path, int read)>;
void setFileReadObserver(FileReadObserver observer);
void afterFileRead(const std::string& path, int read);

}  // namespace pennaril
