// A table of the Windows file calls (text/file_calls.h) in which one chosen
// call goes wrong: the Nth call of one kind fails with an error or does only
// part of its work. It records what had happened when the fault came, so
// that a test can tell what the save must leave.
#pragma once

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>

#include "text/file_calls.h"

namespace pennaril::test {

enum class Call {
  CreateFile,
  WriteFile,
  ReadFile,
  GetFileSize,
  FlushFileBuffers,
  SetFileAttributes,
  ReplaceFile,
  MoveFile,
  CloseHandle
};

inline const char* nameOf(Call call) {
  static const char* const names[] = {"CreateFileW",   "WriteFile",        "ReadFile",
                                      "GetFileSizeEx", "FlushFileBuffers", "SetFileAttributesW",
                                      "ReplaceFileW",  "MoveFileExW",      "CloseHandle"};
  return names[static_cast<int>(call)];
}

// How the chosen call goes wrong.
enum class Fault {
  Error,  // fails with `error`
  Short,  // reads or writes half of what it was asked, and says so
};

struct FaultPlan {
  Call call = Call::CreateFile;
  int nth = 0;  // 0: none
  Fault fault = Fault::Error;
  DWORD error = ERROR_ACCESS_DENIED;
};

// What the table saw.
struct FaultSeen {
  std::map<Call, int> counts;
  bool replaced = false;              // the new file took the old one's place
  bool struck = false;                // the fault came
  bool struckAfterReplace = false;    // ... once the new file was in place
  bool struckCreatingNew = false;     // ... creating a file that must not exist yet
  bool struckClosingWritten = false;  // ... closing a file that had been written
  std::set<HANDLE> written;           // the handles written to and still open
  bool lockedFolder = false;          // the folder takes no new file
};

inline FaultPlan faultPlan;
inline FaultSeen faultSeen;

inline bool strikes(Call call) {
  const int n = ++faultSeen.counts[call];
  if (faultSeen.struck || call != faultPlan.call || n != faultPlan.nth) return false;
  faultSeen.struck = true;
  faultSeen.struckAfterReplace = faultSeen.replaced;
  if (faultPlan.fault == Fault::Error) SetLastError(faultPlan.error);
  return true;
}

inline const FileCalls& system() {
  return systemFileCalls();
}

inline const FileCalls kFailingFileCalls = {
    [](LPCWSTR name, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
       DWORD flags, HANDLE pattern) {
      if (strikes(Call::CreateFile)) {
        faultSeen.struckCreatingNew = disposition == CREATE_NEW;
        return INVALID_HANDLE_VALUE;
      }
      if (faultSeen.lockedFolder && disposition == CREATE_NEW) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      return system().CreateFileW(name, access, sharing, security, disposition, flags, pattern);
    },
    [](HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
      faultSeen.written.insert(file);
      if (strikes(Call::WriteFile)) {
        if (faultPlan.fault != Fault::Short) return FALSE;
        return system().WriteFile(file, bytes, std::max<DWORD>(count / 2, 1), written, overlapped);
      }
      return system().WriteFile(file, bytes, count, written, overlapped);
    },
    [](HANDLE file, LPVOID bytes, DWORD count, LPDWORD got, LPOVERLAPPED overlapped) {
      if (strikes(Call::ReadFile)) {
        if (faultPlan.fault != Fault::Short) return FALSE;
        return system().ReadFile(file, bytes, std::max<DWORD>(count / 2, 1), got, overlapped);
      }
      return system().ReadFile(file, bytes, count, got, overlapped);
    },
    [](HANDLE file, PLARGE_INTEGER size) {
      return strikes(Call::GetFileSize) ? FALSE : system().GetFileSizeEx(file, size);
    },
    [](HANDLE file) {
      return strikes(Call::FlushFileBuffers) ? FALSE : system().FlushFileBuffers(file);
    },
    [](LPCWSTR name, DWORD attributes) {
      return strikes(Call::SetFileAttributes) ? FALSE
                                              : system().SetFileAttributesW(name, attributes);
    },
    [](LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
       LPVOID reserved) {
      if (strikes(Call::ReplaceFile)) return FALSE;
      const BOOL done =
          system().ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
      if (done) faultSeen.replaced = true;
      return done;
    },
    [](LPCWSTR from, LPCWSTR to, DWORD flags) {
      if (strikes(Call::MoveFile)) return FALSE;
      const BOOL done = system().MoveFileExW(from, to, flags);
      if (done) faultSeen.replaced = true;
      return done;
    },
    [](HANDLE file) {
      const bool written = faultSeen.written.erase(file) > 0;
      const bool fails = strikes(Call::CloseHandle);
      if (fails) faultSeen.struckClosingWritten = written;
      // Closed all the same, so that no handle is left open by the test.
      const BOOL closed = system().CloseHandle(file);
      if (fails) SetLastError(faultPlan.error);
      return fails ? FALSE : closed;
    },
};

// Puts the failing table in place for its lifetime, with a fresh record.
class FailingFileCalls {
 public:
  explicit FailingFileCalls(FaultPlan plan, bool lockedFolder = false) {
    faultPlan = plan;
    faultSeen = FaultSeen{};
    faultSeen.lockedFolder = lockedFolder;
    fileCalls() = kFailingFileCalls;
  }
  FailingFileCalls(const FailingFileCalls&) = delete;
  FailingFileCalls& operator=(const FailingFileCalls&) = delete;
  ~FailingFileCalls() { fileCalls() = systemFileCalls(); }
};

}  // namespace pennaril::test
