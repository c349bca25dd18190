#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>

#include "text/errors.h"
#include "text/file_stamp_posix.h"
#include "text/large_allocator.h"
#include "text/safe_file.h"
#include "text/temporary_name.h"

namespace pennaril {

namespace fs = std::filesystem;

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

// The file that saving replaces and what is known of it beforehand.
struct Target {
  fs::path path;
  fs::path folder;
  bool exists = false;
  struct stat status {};
};

// A symbolic link is followed, so that the file it names is replaced, not the link.
fs::path resolveTarget(const std::string& path) {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(path, error))) {
    fs::path resolved = fs::weakly_canonical(path, error);
    if (!error) return resolved;
  }
  return fs::path(path);
}

// Only a regular file, or a missing name, may be replaced: a rename over a
// device, a pipe or a link to nothing would put a plain file in its place.
Target inspectTarget(const std::string& path) {
  Target target;
  target.path = resolveTarget(path);
  target.folder = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
  if (::stat(target.path.c_str(), &target.status) == 0) {
    target.exists = true;
    if (S_ISDIR(target.status.st_mode)) failWith(EISDIR);
    if (!S_ISREG(target.status.st_mode)) failBecause("It is not a regular file");
    return target;
  }
  if (errno != ENOENT) failWith(errno);
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    failBecause("It is not a regular file but a symbolic link to nothing");
  }
  return target;
}

// Refuses an existing target that may not be written.
void checkWritable(const Target& target) {
  if (!target.exists) return;
  // A file without any write permission is read-only, even to an administrator.
  if ((target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) failWith(EACCES);
  const int probe = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0) failWith(errno);
  ::close(probe);
}

// Whether the folder takes a new file and a rename; a missing folder fails.
bool folderIsWritable(const fs::path& folder) {
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
  if (errno == EACCES || errno == EROFS || errno == EPERM) return false;
  failWith(errno);
}

std::uint64_t randomNumber() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator();
}

bool isTemporaryOf(const Target& target, const std::string& name) {
  return isTemporaryNameOf<char>(target.path.filename().string(), name);
}

// Creates a new temporary file beside the target; never opens an existing one.
// It is private until it has the old file's owner, group and mode; a new
// target gets the mode the process gives new files.
int createTemporary(const Target& target, fs::path& temporary) {
  const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary =
        target.folder / temporaryName<char>(target.path.filename().string(), randomNumber());
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file >= 0) return file;
    if (errno != EEXIST) {
      temporary.clear();
      failWith(errno);
    }
  }
  temporary.clear();
  failWith(EEXIST);
}

// The owner and group are copied where the system allows it (the owner
// only for an administrator); the mode follows them, since a change of
// owner may clear some of its bits.
void takeOwnerAndMode(int file, const Target& target) {
  if (!target.exists) return;
  const struct stat& old = target.status;
  if (::fchown(file, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(file, static_cast<uid_t>(-1), old.st_gid);
  }
  if (::fchmod(file, old.st_mode & 07777) != 0) failWith(errno);
}

// The rename reaches the disk only with the folder's entries.
void syncFolder(const fs::path& folder) {
  const int handle = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) failWith(errno);
  const int synced = ::fsync(handle);
  const int error = errno;
  ::close(handle);
  // Some file systems cannot sync a folder; the rename is then as safe as they make it.
  if (synced != 0 && error != EINVAL && error != ENOTSUP) failWith(error);
}

// Temporary files of this target that an interrupted earlier save left behind.
void removeLeftoverTemporaries(const Target& target, std::time_t saveStarted) {
  std::error_code error;
  for (fs::directory_iterator it(target.folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    struct stat leftover {};
    if (!isTemporaryOf(target, name) || ::lstat(it->path().c_str(), &leftover) != 0) continue;
    if (S_ISREG(leftover.st_mode) && leftover.st_mtime < saveStarted) ::unlink(it->path().c_str());
  }
}

void writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) failWith(written < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The whole text is made first, so that a refusal while encoding writes
// nothing; only then is the file itself overwritten.
// A target that is not the version read is left as it is.
void checkUnchanged(const Target& target, const std::string& path,
                    const std::optional<FileStamp>& readAs) {
  if (readAs && stampOfFile(target.path.string()) != *readAs) throw FileChangedSinceReadError(path);
}

FileVersion writeInPlace(const Target& target, const std::string& path,
                         const std::function<void(FileSink&)>& produce,
                         const std::optional<FileStamp>& readAs) {
  std::string text;
  FileSink sink(text);
  produce(sink);
  checkUnchanged(target, path, readAs);
  const int file = ::open(target.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (file < 0) failWith(errno);
  FileVersion written{{}, sink.digest()};
  try {
    writeAll(file, text);
    if (::fsync(file) != 0) failWith(errno);
    written.stamp = stampOfOpenFile(file);
  } catch (...) {
    ::close(file);
    throw;
  }
  if (::close(file) != 0) failWith(errno);
  return written;
}

FileVersion writeThroughTemporary(const Target& target, const std::string& path,
                                  const std::function<void(FileSink&)>& produce,
                                  const std::optional<FileStamp>& readAs) {
  const std::time_t saveStarted = std::time(nullptr);
  FileVersion written;
  fs::path temporary;
  std::FILE* stream = nullptr;
  int file = -1;
  try {
    file = createTemporary(target, temporary);
    takeOwnerAndMode(file, target);
    stream = ::fdopen(file, "wb");
    if (stream == nullptr) failWith(errno);
    file = -1;
    FileSink sink(stream);
    produce(sink);
    written.digest = sink.digest();
    if (std::fflush(stream) != 0) failWith(errno);
    if (::fsync(::fileno(stream)) != 0) failWith(errno);
    // As late as can be: what another program wrote since the read stays.
    checkUnchanged(target, path, readAs);
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) failWith(errno);
    temporary.clear();
    // Taken from the file itself once the rename has given it its change
    // time; closing it then has nothing left to write.
    written.stamp = stampOfOpenFile(::fileno(stream));
    const int closed = std::fclose(stream);
    stream = nullptr;
    if (closed != 0) failWith(errno);
    syncFolder(target.folder);
  } catch (...) {
    if (stream != nullptr) std::fclose(stream);
    if (file >= 0) ::close(file);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    throw;
  }
  removeLeftoverTemporaries(target, saveStarted);
  return written;
}

}  // namespace

void FileSink::write(std::string_view bytes) {
  digest_.add(bytes);
  if (text_ != nullptr) {
    text_->append(bytes);
    return;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failWith(errno);
  }
}

FileVersion writeFileSafely(const std::string& path, const std::function<void(FileSink&)>& produce,
                            LockedFolder lockedFolder, const std::optional<FileStamp>& readAs) {
  try {
    const Target target = inspectTarget(path);
    checkWritable(target);
    if (folderIsWritable(target.folder)) {
      return writeThroughTemporary(target, path, produce, readAs);
    } else if (lockedFolder == LockedFolder::WriteInPlace && target.exists) {
      return writeInPlace(target, path, produce, readAs);
    } else {
      failBecause("The folder \"" + target.folder.string() +
                  "\" is not writable, so the file cannot be replaced safely");
    }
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
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) throw FileOpenError(path, systemReason(errno));
  std::basic_string<char, std::char_traits<char>, LargeAllocator<char>> piece;
  ContentDigest digest;
  bool same = true;
  try {
    struct stat status {};
    if (::fstat(file, &status) != 0) throw FileOpenError(path, systemReason(errno));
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
        const ssize_t part = ::read(file, piece.data() + got, piece.size() - got);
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
      same = total == fileSize && stampOfOpenFile(file) == stamp && stampOfFile(path) == stamp;
    }
  } catch (...) {
    ::close(file);
    throw;
  }
  ::close(file);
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
