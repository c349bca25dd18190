// A table of the system's file calls (text/file_calls.h) in which one
// chosen call goes wrong: the Nth call of one kind fails with an error, is
// interrupted, or does only part of its work. It records what had happened
// when the fault came, so that a test can tell what the save must leave.
#pragma once

#include <errno.h>
#include <fcntl.h>

#include <algorithm>
#include <map>
#include <set>

#include "text/file_calls.h"

namespace pennaril::test {

enum class Call { Open, Access, Write, Read, Fstat, Fsync, Fchown, Fchmod, Rename, Close };

inline const char* nameOf(Call call) {
  static const char* const names[] = {"open",  "faccessat", "write",  "read",     "fstat",
                                      "fsync", "fchown",    "fchmod", "renameat", "close"};
  return names[static_cast<int>(call)];
}

// How the chosen call goes wrong.
enum class Fault {
  Error,        // fails with `error`
  Interrupted,  // fails with EINTR, to be made again
  Short,        // reads or writes half of what it was asked
};

struct FaultPlan {
  Call call = Call::Open;
  int nth = 0;  // 0: none
  Fault fault = Fault::Error;
  int error = EIO;
};

// What the table saw.
struct FaultSeen {
  std::map<Call, int> counts;
  bool renamed = false;               // a rename took place
  bool struck = false;                // the fault came
  bool struckAfterRename = false;     // ... once the new file was in place
  bool struckClosingWritten = false;  // ... closing a file that had been written
  std::set<int> written;              // the descriptors written to and still open
  bool lockedFolder = false;          // the folder seems to take no new file
};

inline FaultPlan faultPlan;
inline FaultSeen faultSeen;

inline bool strikes(Call call) {
  const int n = ++faultSeen.counts[call];
  if (faultSeen.struck || call != faultPlan.call || n != faultPlan.nth) return false;
  faultSeen.struck = true;
  faultSeen.struckAfterRename = faultSeen.renamed;
  if (faultPlan.fault == Fault::Error) errno = faultPlan.error;
  if (faultPlan.fault == Fault::Interrupted) errno = EINTR;
  return true;
}

inline const FileCalls& system() {
  return systemFileCalls();
}

inline const FileCalls kFailingFileCalls = {
    [](int folder, const char* name, int flags, mode_t mode) {
      return strikes(Call::Open) ? -1 : system().openat(folder, name, flags, mode);
    },
    [](int folder, const char* name, int mode, int flags) {
      if (strikes(Call::Access)) return -1;
      if (faultSeen.lockedFolder) {
        errno = EACCES;
        return -1;
      }
      return system().faccessat(folder, name, mode, flags);
    },
    [](int file, const void* bytes, std::size_t count) -> ssize_t {
      faultSeen.written.insert(file);
      if (strikes(Call::Write)) {
        if (faultPlan.fault != Fault::Short) return -1;
        return system().write(file, bytes, std::max<std::size_t>(count / 2, 1));
      }
      return system().write(file, bytes, count);
    },
    [](int file, void* bytes, std::size_t count) -> ssize_t {
      if (strikes(Call::Read)) {
        if (faultPlan.fault != Fault::Short) return -1;
        return system().read(file, bytes, std::max<std::size_t>(count / 2, 1));
      }
      return system().read(file, bytes, count);
    },
    [](int file, struct stat* status) {
      return strikes(Call::Fstat) ? -1 : system().fstat(file, status);
    },
    [](int file) { return strikes(Call::Fsync) ? -1 : system().fsync(file); },
    [](int file, uid_t owner, gid_t group) {
      return strikes(Call::Fchown) ? -1 : system().fchown(file, owner, group);
    },
    [](int file, mode_t mode) { return strikes(Call::Fchmod) ? -1 : system().fchmod(file, mode); },
    [](int fromFolder, const char* from, int toFolder, const char* to) {
      if (strikes(Call::Rename)) return -1;
      const int renamed = system().renameat(fromFolder, from, toFolder, to);
      if (renamed == 0) faultSeen.renamed = true;
      return renamed;
    },
    [](int file) {
      const bool written = faultSeen.written.erase(file) > 0;
      const bool fails = strikes(Call::Close);
      if (fails) faultSeen.struckClosingWritten = written;
      // Closed all the same, as the system closes a descriptor whose close fails.
      const int closed = system().close(file);
      if (fails) errno = faultPlan.error;
      return fails ? -1 : closed;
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
