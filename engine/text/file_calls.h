// The system calls that saving and reading a file make, in one table, so
// that the tests can make any one of them fail at any time and see what a
// failing machine leaves behind. Everything else uses the system's own.
// POSIX systems only: safe_file_windows.cpp calls the system directly.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace pennaril {

struct FileCalls {
  int (*openat)(int folder, const char* name, int flags, mode_t mode);
  int (*faccessat)(int folder, const char* name, int mode, int flags);
  ssize_t (*write)(int file, const void* bytes, std::size_t count);
  ssize_t (*read)(int file, void* bytes, std::size_t count);
  int (*fstat)(int file, struct stat* status);
  int (*fsync)(int file);
  int (*fchown)(int file, uid_t owner, gid_t group);
  int (*fchmod)(int file, mode_t mode);
  int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
  int (*close)(int file);
};

// The system's own calls.
const FileCalls& systemFileCalls();

// The calls in use: the system's own unless a test has put others in their place.
FileCalls& fileCalls();

}  // namespace pennaril
