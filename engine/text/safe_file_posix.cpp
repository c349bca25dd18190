#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <initializer_list>
#include <new>
#include <random>
#include <string_view>
#include <utility>

#include "text/errors.h"
#include "text/file_calls.h"
#include "text/file_stamp_posix.h"
#include "text/large_allocator.h"
#include "text/safe_file.h"
#include "text/temporary_name.h"
#include "text/unfinished_save.h"

namespace pennaril {

namespace {

// A failure while writing, with the reason that goes into the create error.
struct WriteFailure {
  std::string reason;
};

[[noreturn]] void failWith(int errorNumber) {
  throw WriteFailure{systemReason(errorNumber)};
}

[[noreturn]] void failBecause(std::string reason) {
  throw WriteFailure{std::move(reason)};
}

FileCalls& calls() {
  return fileCalls();
}

// An open file or folder, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return descriptor_; }
  void reset() {
    if (descriptor_ >= 0) calls().close(descriptor_);
    descriptor_ = -1;
  }

 private:
  int descriptor_ = -1;
};

// A folder opened only to reach what lies in it, which needs no right to read it.
#ifdef O_PATH
constexpr int kFolderToSearch = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderToSearch = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A path made short enough for one call: the rest of it, relative to `at`,
// the folder that its first parts led to (held open) or the one it started from.
struct ShortPath {
  Descriptor held;
  int at = AT_FDCWD;
  std::string rest;
};

// A path longer than the system takes in one call (PATH_MAX) is opened a
// part at a time, each part ending at a slash and relative to the folder
// the part before it led to; the system resolves each part, its links and
// ".." included, as it would have resolved the whole. False, with errno set,
// when a part cannot be opened.
bool shorten(int from, std::string_view path, ShortPath& shortPath) {
  shortPath.held.reset();
  shortPath.at = from;
  while (path.size() >= PATH_MAX) {
    const std::size_t cut = path.rfind('/', PATH_MAX - 1);
    if (cut == std::string_view::npos || cut == 0) {
      errno = ENAMETOOLONG;
      return false;
    }
    const int next =
        calls().openat(shortPath.at, std::string(path.substr(0, cut)).c_str(), kFolderToSearch, 0);
    if (next < 0) return false;
    shortPath.held = Descriptor(next);
    shortPath.at = next;
    path.remove_prefix(cut);
    while (path.starts_with('/')) path.remove_prefix(1);
  }
  shortPath.rest = path.empty() ? "." : std::string(path);
  return true;
}

// openat() for a path of any length; -1 with errno set on a failure.
int openAnyLength(int from, std::string_view path, int flags, mode_t mode = 0) {
  ShortPath shortPath;
  if (!shorten(from, path, shortPath)) return -1;
  return calls().openat(shortPath.at, shortPath.rest.c_str(), flags, mode);
}

// The stamp of what `path` leads to now, whatever the length of the path; a
// default stamp when nothing is there.
FileStamp stampOfName(const std::string& path) {
  ShortPath shortPath;
  struct stat status {};
  if (!shorten(AT_FDCWD, path, shortPath) ||
      ::fstatat(shortPath.at, shortPath.rest.c_str(), &status, 0) != 0) {
    return {};
  }
  return stampOfStatus(status);
}

// The folder part of a path ("." for a bare name, "/" for one at the root) and its last name.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  std::string name = path.substr(slash + 1);
  if (name.empty()) name = ".";
  const std::size_t folderEnd = path.find_last_not_of('/', slash);
  return {folderEnd == std::string::npos ? "/" : path.substr(0, folderEnd + 1), name};
}

// The path of `relative` as seen from the folder `base`, for messages.
std::string joinPath(const std::string& base, const std::string& relative) {
  if (relative.starts_with('/') || base == ".") return relative;
  if (relative == ".") return base;
  return base.ends_with('/') ? base + relative : base + "/" + relative;
}

// The most links followed one after another, as many as Linux follows.
constexpr int kMostLinks = 40;

// The file that saving replaces and what is known of it beforehand: its
// folder, open, and its name there. The folder stays open so that every
// later call is relative to it, whatever the length of its path.
struct Target {
  Descriptor folder;
  std::string folderPath;  // for messages
  std::string name;
  bool exists = false;
  struct stat status {};
};

// A symbolic link is followed one link at a time, each relative target
// against the folder of its link, so that the file it names is replaced,
// never the link. Only a regular file, or a missing name, may be replaced:
// a rename over a device, a pipe or a link to nothing would put a plain
// file in its place.
Target inspectTarget(const std::string& path) {
  Target target;
  Descriptor linkFolder;  // the folder of the link followed last
  std::string current = path;
  for (int links = 0;; ++links) {
    const bool followed = links > 0;
    auto [folderPart, name] = splitPath(current);
    const int from = followed ? linkFolder.get() : AT_FDCWD;
    int folder = openAnyLength(from, folderPart, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be searched but not read still takes the file.
    if (folder < 0 && errno == EACCES) folder = openAnyLength(from, folderPart, kFolderToSearch);
    if (folder < 0) {
      if (followed && errno == ENOENT) {
        failBecause("It is not a regular file but a symbolic link to nothing");
      }
      failWith(errno);
    }
    target.folder = Descriptor(folder);
    target.folderPath = followed ? joinPath(target.folderPath, folderPart) : folderPart;
    target.name = name;
    if (::fstatat(folder, name.c_str(), &target.status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) failWith(errno);
      if (followed) failBecause("It is not a regular file but a symbolic link to nothing");
      return target;
    }
    if (!S_ISLNK(target.status.st_mode)) break;
    if (links == kMostLinks) failWith(ELOOP);
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0) failWith(errno);
    text.resize(static_cast<std::size_t>(length));
    current = std::move(text);
    linkFolder = std::move(target.folder);
  }
  target.exists = true;
  if (S_ISDIR(target.status.st_mode)) failWith(EISDIR);
  if (!S_ISREG(target.status.st_mode)) failBecause("It is not a regular file");
  return target;
}

// Refuses an existing target that may not be written.
void checkWritable(const Target& target) {
  if (!target.exists) return;
  // A file without any write permission is read-only, even to an administrator.
  if ((target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) failWith(EACCES);
  const int probe =
      calls().openat(target.folder.get(), target.name.c_str(), O_WRONLY | O_CLOEXEC, 0);
  if (probe < 0) failWith(errno);
  calls().close(probe);
}

// Whether the folder takes a new file and a rename; a missing folder fails.
bool folderIsWritable(const Target& target) {
  if (calls().faccessat(target.folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0) return true;
  if (errno == EACCES || errno == EROFS || errno == EPERM) return false;
  failWith(errno);
}

std::uint64_t randomNumber() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator();
}

bool isTemporaryOf(const Target& target, const std::string& name) {
  return isTemporaryNameOf<char>(target.name, name);
}

// Holds back the signals that stop a command while it lives, so that none
// comes between the making of the temporary file and its noting.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;
  ~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

// Creates a new temporary file beside the target; never opens an existing one.
// It is private until it has the old file's owner, group and mode; a new
// target gets the mode the process gives new files. It is noted as the save
// that a signal's handler removes (unfinished_save.h).
int createTemporary(const Target& target, std::string& temporary) {
  const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryName<char>(target.name, randomNumber());
    const SignalsHeldBack held;
    const int file = calls().openat(target.folder.get(), temporary.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file >= 0) {
      noteUnfinishedSave(target.folder.get(), temporary.c_str());
      return file;
    }
    if (errno != EEXIST) {
      temporary.clear();
      failWith(errno);
    }
  }
  temporary.clear();
  failWith(EEXIST);
}

// The owner and group are copied where the system allows it: the owner
// only for an administrator, so a refusal to anyone else (EPERM) leaves the
// group alone to try, while any other failure ends the save. The mode
// follows them, since a change of owner may clear some of its bits.
void takeOwnerAndMode(int file, const Target& target) {
  if (!target.exists) return;
  const struct stat& old = target.status;
  if (calls().fchown(file, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM) failWith(errno);
    [[maybe_unused]] const int groupOnly = calls().fchown(file, static_cast<uid_t>(-1), old.st_gid);
  }
  if (calls().fchmod(file, old.st_mode & 07777) != 0) failWith(errno);
}

// The rename reaches the disk only with the folder's entries. The file has
// taken its place already: a failure here is a warning, "" when all is well.
std::string syncFolder(const Target& target, const std::string& path) {
  const int synced = calls().fsync(target.folder.get());
  const int error = errno;
  // Some file systems cannot sync a folder; the rename is then as safe as they make it.
  if (synced != 0 && error != EINVAL && error != ENOTSUP) {
    return notOnDiskYetWarning(path, systemReason(error));
  }
  return "";
}

// Temporary files of this target that an interrupted earlier save left behind.
void removeLeftoverTemporaries(const Target& target, std::time_t saveStarted) {
  const int listed = ::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* const folder = ::fdopendir(listed);
  if (folder == nullptr) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    struct stat leftover {};
    if (!isTemporaryOf(target, name) ||
        ::fstatat(target.folder.get(), name.c_str(), &leftover, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    if (S_ISREG(leftover.st_mode) && leftover.st_mtime < saveStarted) {
      ::unlinkat(target.folder.get(), name.c_str(), 0);
    }
  }
  ::closedir(folder);
}

// Writes a piece at a time, as reading reads them.
void writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written =
        calls().write(file, bytes.data(), std::min(bytes.size(), kFilePieceBytes));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) failWith(written < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The whole file from its start, as the in-place writing found it.
std::string readAll(int file) {
  std::string bytes;
  char piece[1 << 16];
  while (true) {
    const ssize_t got = calls().read(file, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failWith(errno);
    if (got == 0) return bytes;
    bytes.append(piece, static_cast<std::size_t>(got));
  }
}

// Writes `bytes` over the whole file from its start and cuts it there.
void writeOver(int file, std::string_view bytes) {
  if (::lseek(file, 0, SEEK_SET) != 0) failWith(errno);
  writeAll(file, bytes);
  if (::ftruncate(file, static_cast<off_t>(bytes.size())) != 0) failWith(errno);
  if (calls().fsync(file) != 0) failWith(errno);
}

// The stamp of the file the target names now; a default stamp when none is there.
FileStamp stampAt(const Target& target) {
  struct stat status {};
  return ::fstatat(target.folder.get(), target.name.c_str(), &status, 0) == 0
             ? stampOfStatus(status)
             : FileStamp{};
}

// A target that is not the version read is left as it is.
void checkUnchanged(const Target& target, const std::string& path,
                    const std::optional<FileStamp>& readAs) {
  if (readAs && stampAt(target) != *readAs) throw FileChangedSinceReadError(path);
}

// The whole text is made first, so that a refusal while encoding writes
// nothing; only then is the file itself overwritten. It is not emptied
// first: the room of the old bytes stays, and a failure puts them back,
// which takes no room the file did not have.
SavedFile writeInPlace(const Target& target, const std::string& path,
                       const std::function<void(FileSink&)>& produce,
                       const std::optional<FileStamp>& readAs) {
  std::string text;
  FileSink sink(text);
  produce(sink);
  checkUnchanged(target, path, readAs);
  int file = calls().openat(target.folder.get(), target.name.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (file < 0) failWith(errno);
  SavedFile saved;
  saved.version.digest = sink.digest();
  std::string old;
  try {
    old = readAll(file);
  } catch (...) {
    calls().close(file);
    throw;
  }
  try {
    writeOver(file, text);
    saved.version.stamp = stampOfOpenFile(file);
    const int closing = std::exchange(file, -1);
    if (calls().close(closing) != 0) failWith(errno);
  } catch (...) {
    // Put back through a descriptor of its own when the first one is gone.
    if (file < 0) {
      file = calls().openat(target.folder.get(), target.name.c_str(), O_WRONLY | O_CLOEXEC, 0);
    }
    if (file >= 0) {
      try {
        writeOver(file, old);
      } catch (const WriteFailure&) {
        // the first failure is the one to tell of
      }
      calls().close(file);
    }
    throw;
  }
  return saved;
}

SavedFile writeThroughTemporary(const Target& target, const std::string& path,
                                const std::function<void(FileSink&)>& produce,
                                const std::optional<FileStamp>& readAs) {
  const std::time_t saveStarted = std::time(nullptr);
  std::string temporary;
  int file = -1;
  SavedFile saved;
  try {
    file = createTemporary(target, temporary);
    takeOwnerAndMode(file, target);
    FileSink sink([&](std::string_view bytes) { writeAll(file, bytes); });
    produce(sink);
    sink.finish();
    saved.version.digest = sink.digest();
    if (calls().fsync(file) != 0) failWith(errno);
    if (calls().close(std::exchange(file, -1)) != 0) failWith(errno);
    // As late as can be: what another program wrote since the read stays.
    checkUnchanged(target, path, readAs);
    if (calls().renameat(target.folder.get(), temporary.c_str(), target.folder.get(),
                         target.name.c_str()) != 0) {
      failWith(errno);
    }
    temporary.clear();
    forgetUnfinishedSave();
    // Taken once the rename has given the file its change time.
    saved.version.stamp = stampAt(target);
    saved.warning = syncFolder(target, path);
  } catch (...) {
    if (file >= 0) calls().close(file);
    if (!temporary.empty()) {
      ::unlinkat(target.folder.get(), temporary.c_str(), 0);
      forgetUnfinishedSave();
    }
    throw;
  }
  removeLeftoverTemporaries(target, saveStarted);
  return saved;
}

}  // namespace

const FileCalls& systemFileCalls() {
  static const FileCalls system = {
      [](int folder, const char* name, int flags, mode_t mode) {
        return ::openat(folder, name, flags, mode);
      },
      ::faccessat,
      ::write,
      ::read,
      ::fstat,
      ::fsync,
      ::fchown,
      ::fchmod,
      ::renameat,
      ::close,
  };
  return system;
}

FileCalls& fileCalls() {
  static FileCalls inUse = systemFileCalls();
  return inUse;
}

SavedFile writeFileSafely(const std::string& path, const std::function<void(FileSink&)>& produce,
                          LockedFolder lockedFolder, const std::optional<FileStamp>& readAs) {
  try {
    const Target target = inspectTarget(path);
    checkWritable(target);
    if (folderIsWritable(target)) return writeThroughTemporary(target, path, produce, readAs);
    if (lockedFolder == LockedFolder::WriteInPlace && target.exists) {
      return writeInPlace(target, path, produce, readAs);
    }
    failBecause("The folder \"" + target.folderPath +
                "\" is not writable, so the file cannot be replaced safely");
  } catch (const WriteFailure& failure) {
    throw FileCreateError(path, failure.reason);
  } catch (const FileCreateError&) {
    throw;
  } catch (const FileChangedSinceReadError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw FileCreateError(path, "Not enough memory");
  } catch (const std::exception& other) {
    throw FileCreateError(path, other.what());
  }
}

namespace {

// One read of the file at `path`, as readFileInPieces says; false when a
// regular file changed while it was read. `version` gets the file's version.
bool readPiecesOnce(
    const std::string& path,
    const std::function<void(std::string_view piece, std::size_t fileSize)>& consume, int read,
    FileVersion& version) {
  // Opened without waiting, so that a pipe nobody writes to reads as empty
  // instead of waiting for a writer; then read as usual, which waits for
  // what a writer that is there gives.
  const int file = openAnyLength(AT_FDCWD, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) throw FileOpenError(path, systemReason(errno));
  std::basic_string<char, std::char_traits<char>, LargeAllocator<char>> piece;
  ContentDigest digest;
  bool same = true;
  try {
    struct stat status {};
    if (calls().fstat(file, &status) != 0) throw FileOpenError(path, systemReason(errno));
    if (S_ISDIR(status.st_mode)) throw FileOpenError(path, systemReason(EISDIR));
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode)) {
      throw FileOpenError(path, kDeviceReason);
    }
    const int flags = ::fcntl(file, F_GETFL);
    if (flags < 0 || ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      throw FileOpenError(path, systemReason(errno));
    }
    const bool regular = S_ISREG(status.st_mode);
    if (regular) waitForWriteUnderWay(file);
    const std::size_t fileSize = regular ? static_cast<std::size_t>(status.st_size) : 0;
    // A small file takes a buffer of its own size, one byte more to see its end
    // at once; a large one reads through a buffer on huge pages.
    piece.resize(regular && fileSize < kFilePieceBytes ? fileSize + 1 : kFilePieceBytes);
    std::size_t total = 0;
    while (true) {
      std::size_t got = 0;
      // A pipe gives its bytes in small parts; they are gathered into whole pieces.
      while (got < piece.size()) {
        const ssize_t part = calls().read(file, piece.data() + got, piece.size() - got);
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) throw FileOpenError(path, systemReason(errno));
        if (part == 0) break;
        got += static_cast<std::size_t>(part);
      }
      total += got;
      if (!regular && total > kPipeReadLimit) throw FileOpenError(path, kPipeTooLongReason);
      digest.add(std::string_view(piece.data(), got));
      if (got > 0) consume(std::string_view(piece.data(), got), fileSize);
      if (got < piece.size()) break;
    }
    version.digest = digest.value();
    if (regular) {
      // The file as it was opened, read to its end, and still the file its name leads to.
      afterFileRead(path, read);
      const FileStamp stamp = stampOfStatus(status);
      version.stamp = stamp;
      same = total == fileSize && stampOfOpenFile(file) == stamp && stampOfName(path) == stamp;
    }
  } catch (...) {
    calls().close(file);
    throw;
  }
  calls().close(file);
  return same;
}

}  // namespace

FileVersion readFileInPieces(
    const std::string& path,
    const std::function<void(std::string_view piece, std::size_t fileSize)>& consume,
    const std::function<void()>& startOver) {
  for (int read = 0; read <= kReadsAgainOnChange; ++read) {
    FileVersion version;
    if (readPiecesOnce(path, consume, read, version)) return version;
    if (!startOver) break;
    startOver();
  }
  throw FileChangedWhileReadError(path);
}

}  // namespace pennaril
