// Saving and reading on Windows, through the wide API so that every file
// name outside ASCII works. The temporary file is created exclusively and
// put in place with ReplaceFileW, so that the new content keeps the old
// file's attributes (hidden, system, archive) and security settings.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <random>
#include <utility>

#include "text/errors.h"
#include "text/file_calls.h"
#include "text/file_stamp_windows.h"
#include "text/safe_file.h"
#include "text/temporary_name.h"
#include "text/unfinished_save.h"
#include "text/windows_text.h"

namespace pennaril {

namespace {

// A failure while writing, with the reason that goes into the create error.
struct WriteFailure {
  std::string reason;
};

[[noreturn]] void failWith(DWORD errorCode) {
  throw WriteFailure{windowsErrorReason(errorCode)};
}

[[noreturn]] void failWithLastError() {
  failWith(GetLastError());
}

FileCalls& calls() {
  return fileCalls();
}

// A symbolic link is followed, so that the file it names is replaced, not the link.
std::wstring resolveTarget(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(
      file, resolved.data(), static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
  if (length >= resolved.size()) {
    resolved.resize(length);
    length = GetFinalPathNameByHandleW(file, resolved.data(), static_cast<DWORD>(resolved.size()),
                                       FILE_NAME_NORMALIZED);
  }
  CloseHandle(file);
  if (length == 0 || length >= resolved.size()) return path;
  resolved.resize(length);
  return resolved;
}

// Refuses a target that exists but may not be written.
void checkWritable(const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;  // a new file; its folder is checked later
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    failWith(ERROR_ACCESS_DENIED);
  }
  // Another program may hold the file open in a way that forbids writing.
  const HANDLE probe =
      calls().CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) failWithLastError();
  calls().CloseHandle(probe);
}

std::uint64_t randomNumber() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator();
}

std::size_t nameStartOf(const std::wstring& target) {
  const std::size_t slash = target.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

// The temporary file lies beside the target, named as temporary_name.h says.
// Its length is counted in UTF-8 bytes, which are never fewer than the
// UTF-16 units Windows counts: so the name fits on Windows, and also where
// wine keeps it on a file system that counts bytes.
std::wstring temporaryPath(const std::wstring& target) {
  const std::size_t nameStart = nameStartOf(target);
  const std::string name = utf8FromWide(std::wstring_view(target).substr(nameStart));
  return target.substr(0, nameStart) + wideFromUtf8(temporaryName<char>(name, randomNumber()));
}

// The name made absolute, so that the folder is known and the system's
// replacing gets a full name: a bare name ("script.txt") or one relative to
// the current folder (".\\a.txt", "..\\a.txt") means the same file as before.
std::wstring absoluteName(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

// Temporary files of this target that an interrupted earlier save left
// behind: regular files last written before this save began.
void removeLeftoverTemporaries(const std::wstring& target, const FILETIME& saveStarted) {
  const std::size_t nameStart = nameStartOf(target);
  const std::string name = utf8FromWide(std::wstring_view(target).substr(nameStart));
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((target.substr(0, nameStart) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        isTemporaryNameOf<char>(name, utf8FromWide(found.cFileName)) &&
        CompareFileTime(&found.ftLastWriteTime, &saveStarted) < 0) {
      DeleteFileW((target.substr(0, nameStart) + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Creates a new temporary file; never opens an existing one. On failure
// INVALID_HANDLE_VALUE, and `error` says why. It may be deleted while it is
// open, so that a stop by Ctrl+C removes it (unfinished_save.h).
HANDLE createTemporary(const std::wstring& target, std::wstring& temporary, DWORD& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = temporaryPath(target);
    const HANDLE file = calls().CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temporary = name;
      noteUnfinishedSave(temporary);
      return file;
    }
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS) return INVALID_HANDLE_VALUE;
  }
  error = ERROR_FILE_EXISTS;
  return INVALID_HANDLE_VALUE;
}

// Writes a piece at a time, as reading reads them; a write that puts only
// part of its piece goes on with the rest.
void writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kFilePieceBytes));
    if (!calls().WriteFile(file, bytes.data(), piece, &put, nullptr)) failWithLastError();
    if (put == 0) failWith(ERROR_WRITE_FAULT);
    bytes.remove_prefix(put);
  }
}

void putInPlace(const std::wstring& temporary, const std::wstring& target) {
  const DWORD old = GetFileAttributesW(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES) {
    // ReplaceFileW keeps these itself on Windows; not every implementation does.
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = (old & kept) != 0 ? old & kept : FILE_ATTRIBUTE_NORMAL;
    if (!calls().SetFileAttributesW(temporary.c_str(), attributes)) failWithLastError();
    if (calls().ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
      return;
    }
    failWithLastError();
  }
  if (!calls().MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    failWithLastError();
  }
}

}  // namespace

const FileCalls& systemFileCalls() {
  static const FileCalls system = {
      ::CreateFileW,        ::WriteFile,    ::ReadFile,    ::GetFileSizeEx, ::FlushFileBuffers,
      ::SetFileAttributesW, ::ReplaceFileW, ::MoveFileExW, ::CloseHandle,
  };
  return system;
}

FileCalls& fileCalls() {
  static FileCalls inUse = systemFileCalls();
  return inUse;
}

namespace {

// A target that is not the version read is left as it is.
void checkUnchanged(const std::wstring& target, const std::string& path,
                    const std::optional<FileStamp>& readAs) {
  if (readAs && stampOfFile(utf8FromWide(target)) != *readAs) {
    throw FileChangedSinceReadError(path);
  }
}

// The whole file from where it is read, as the in-place writing found it.
std::string readAll(HANDLE file) {
  std::string bytes;
  std::string piece(std::size_t{1} << 16, '\0');
  while (true) {
    DWORD got = 0;
    if (!calls().ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
      failWithLastError();
    }
    if (got == 0) return bytes;
    bytes.append(piece.data(), got);
  }
}

// Writes `bytes` over the whole file from its start and cuts it there.
void writeOver(HANDLE file, std::string_view bytes) {
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) failWithLastError();
  writeAll(file, bytes);
  if (!SetEndOfFile(file)) failWithLastError();
  if (!calls().FlushFileBuffers(file)) failWithLastError();
}

// The folder takes no temporary file: only a file the caller allows (the
// settings) is written over in place, its whole text made first. It is not
// emptied first: the room of the old bytes stays, and a failure puts them
// back, which takes no room the file did not have.
FileVersion writeInPlace(const std::wstring& target, const std::string& path,
                         const std::function<void(FileSink&)>& produce,
                         const std::optional<FileStamp>& readAs) {
  std::string text;
  FileSink memory(text);
  produce(memory);
  checkUnchanged(target, path, readAs);
  FileVersion version{{}, memory.digest()};
  const auto open = [&](DWORD access) {
    return calls().CreateFileW(target.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE file = open(GENERIC_READ | GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) failWithLastError();
  std::string old;
  try {
    old = readAll(file);
  } catch (...) {
    calls().CloseHandle(file);
    throw;
  }
  try {
    writeOver(file, text);
    version.stamp = stampOfOpenFile(file);
    if (!calls().CloseHandle(std::exchange(file, INVALID_HANDLE_VALUE))) failWithLastError();
  } catch (...) {
    // Put back through a handle of its own when the first one is gone.
    if (file == INVALID_HANDLE_VALUE) file = open(GENERIC_WRITE);
    if (file != INVALID_HANDLE_VALUE) {
      try {
        writeOver(file, old);
      } catch (const WriteFailure&) {
        // the first failure is the one to tell of
      }
      calls().CloseHandle(file);
    }
    throw;
  }
  return version;
}

std::wstring folderOfTarget(const std::wstring& target) {
  const std::size_t slash = target.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : target.substr(0, slash);
}

}  // namespace

SavedFile writeFileSafely(const std::string& path, const std::function<void(FileSink&)>& produce,
                          LockedFolder lockedFolder, const std::optional<FileStamp>& readAs) {
  const std::wstring target = resolveTarget(absoluteName(wideFromUtf8(path)));
  FILETIME saveStarted{};
  GetSystemTimeAsFileTime(&saveStarted);
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  FileVersion written;
  try {
    checkWritable(target);
    DWORD error = ERROR_SUCCESS;
    const HANDLE created = createTemporary(target, temporary, error);
    if (created == INVALID_HANDLE_VALUE) {
      if (error != ERROR_ACCESS_DENIED) failWith(error);
      if (lockedFolder == LockedFolder::WriteInPlace &&
          GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return SavedFile{writeInPlace(target, path, produce, readAs), ""};
      }
      throw WriteFailure{"The folder \"" + utf8FromWide(folderOfTarget(target)) +
                         "\" is not writable, so the file cannot be replaced safely"};
    }
    file = created;
    FileSink sink([&](std::string_view bytes) { writeAll(file, bytes); });
    produce(sink);
    sink.finish();
    written.digest = sink.digest();
    if (!calls().FlushFileBuffers(file)) failWithLastError();
    if (!calls().CloseHandle(std::exchange(file, INVALID_HANDLE_VALUE))) failWithLastError();
    // As late as can be: what another program wrote since the read stays.
    checkUnchanged(target, path, readAs);
    putInPlace(temporary, target);
    temporary.clear();
    forgetUnfinishedSave();
  } catch (...) {
    if (file != INVALID_HANDLE_VALUE) calls().CloseHandle(file);
    // Removed under the very name it was created with.
    if (!temporary.empty()) {
      DeleteFileW(temporary.c_str());
      forgetUnfinishedSave();
    }
    try {
      throw;
    } catch (const WriteFailure& failure) {
      throw FileCreateError(path, failure.reason);
    } catch (const FileCreateError&) {
      throw;
    } catch (const FileChangedSinceReadError&) {
      throw;
    } catch (const std::exception& other) {
      throw FileCreateError(path, other.what());
    }
  }
  // The replacing may give the file another index: the stamp is the target's now.
  written.stamp = stampOfFile(utf8FromWide(target));
  removeLeftoverTemporaries(target, saveStarted);
  // There is no folder to sync: the rename is as safe as ReplaceFileW and a
  // MoveFileExW that writes through make it.
  return SavedFile{written, ""};
}

namespace {

bool startsWithCaseless(std::wstring_view text, std::wstring_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (towlower(text[i]) != towlower(start[i])) return false;
  }
  return true;
}

// Whether the name is one of the system's devices (NUL, CON, COM1, "\\.\X:"),
// which the system turns into a name under "\\.\"; named pipes are no devices.
bool namesDevice(const std::wstring& path) {
  std::wstring full = path;
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed > 0) {
    full.assign(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    full.resize(length < needed ? length : 0);
  }
  for (const std::wstring& name : {path, full}) {
    if (startsWithCaseless(name, L"\\\\.\\") && !startsWithCaseless(name, L"\\\\.\\pipe\\")) {
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// One read of the file at `path`, as readFileInPieces says; false when a
// file on disk changed while it was read. `version` gets the file's version.
bool readPiecesOnce(
    const std::string& path, const std::wstring& name,
    const std::function<void(std::string_view piece, std::size_t fileSize)>& consume, int read,
    FileVersion& version) {
  // Others may read the file meanwhile, not write it.
  const HANDLE file = calls().CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw FileOpenError(path, lastWindowsErrorReason());
  bool same = true;
  try {
    // NUL, CON, COM1 and the like are character devices: refused before any reading.
    const DWORD type = GetFileType(file);
    if (type == FILE_TYPE_CHAR) throw FileOpenError(path, kDeviceReason);
    const bool regular = type == FILE_TYPE_DISK;
    LARGE_INTEGER size{};
    if (regular && !calls().GetFileSizeEx(file, &size)) {
      throw FileOpenError(path, lastWindowsErrorReason());
    }
    const auto fileSize = static_cast<std::size_t>(size.QuadPart);
    const FileStamp before = regular ? stampOfOpenFile(file) : FileStamp{};
    std::string piece(kFilePieceBytes, '\0');
    ContentDigest digest;
    std::size_t total = 0;
    while (true) {
      DWORD got = 0;
      if (!calls().ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
        // The writer of a pipe closed its end: everything has been read.
        if (GetLastError() == ERROR_BROKEN_PIPE) break;
        throw FileOpenError(path, lastWindowsErrorReason());
      }
      total += got;
      if (!regular && total > kPipeReadLimit) throw FileOpenError(path, kPipeTooLongReason);
      digest.add(std::string_view(piece.data(), got));
      if (got > 0) consume(std::string_view(piece.data(), got), fileSize);
      if (got == 0) break;
    }
    version.digest = digest.value();
    if (regular) {
      // The file as it was opened, read to its end, and still the file its name leads to.
      afterFileRead(path, read);
      version.stamp = before;
      same = before.present && total == fileSize && stampOfOpenFile(file) == before &&
             stampOfFile(path) == before;
    }
  } catch (...) {
    calls().CloseHandle(file);
    throw;
  }
  calls().CloseHandle(file);
  return same;
}

}  // namespace

FileVersion readFileInPieces(
    const std::string& path,
    const std::function<void(std::string_view piece, std::size_t fileSize)>& consume,
    const std::function<void()>& startOver) {
  const std::wstring name = wideFromUtf8(path);
  if (namesDevice(name)) throw FileOpenError(path, kDeviceReason);
  for (int read = 0; read <= kReadsAgainOnChange; ++read) {
    FileVersion version;
    if (readPiecesOnce(path, name, consume, read, version)) return version;
    if (!startOver) break;
    startOver();
  }
  throw FileChangedWhileReadError(path);
}

}  // namespace pennaril
