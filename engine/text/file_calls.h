// The system calls that saving and reading a file make, in one table per
// system, so that the tests can make any one of them fail at any time and
// see what a failing machine leaves behind. Everything else uses the
// system's own. The table of POSIX systems is filled in safe_file_posix.cpp,
// the one of Windows in safe_file_windows.cpp.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

#include <cstddef>

namespace pennaril {

#ifdef _WIN32

// Named as the Windows functions they stand for, and made as those are.
struct FileCalls {
  HANDLE(WINAPI* CreateFileW)
  (LPCWSTR name, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
   DWORD flags, HANDLE pattern);
  BOOL(WINAPI* WriteFile)(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED);
  BOOL(WINAPI* ReadFile)(HANDLE file, LPVOID bytes, DWORD count, LPDWORD got, LPOVERLAPPED);
  BOOL(WINAPI* GetFileSizeEx)(HANDLE file, PLARGE_INTEGER size);
  BOOL(WINAPI* FlushFileBuffers)(HANDLE file);
  BOOL(WINAPI* SetFileAttributesW)(LPCWSTR name, DWORD attributes);
  BOOL(WINAPI* ReplaceFileW)
  (LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID, LPVOID);
  BOOL(WINAPI* MoveFileExW)(LPCWSTR from, LPCWSTR to, DWORD flags);
  BOOL(WINAPI* CloseHandle)(HANDLE file);
};

#else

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

#endif

// The system's own calls.
const FileCalls& systemFileCalls();

// The calls in use: the system's own unless a test has put others in their place.
FileCalls& fileCalls();

}  // namespace pennaril
