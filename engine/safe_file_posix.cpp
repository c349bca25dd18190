/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so the
 * old content stays in place until the new is complete. Failures inside travel as WriteFailure,
 * and writeFileSafely turns them into a FileCreateError that names the caller's path. Reading goes
 * piece by piece through one buffer and reports its own failures as FileOpenError.
 */
#include "safe_file.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "errors.h"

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

// A symbolic link is followed, so that the file it names is replaced, not the link.
fs::path resolveTarget(const std::string& path) {
  std::error_code error;
  // symlink_status looks at the link itself, where status would look at the file behind it. If the
  // link cannot be resolved, the path is used as given.
  if (fs::is_symlink(fs::symlink_status(path, error))) {
    fs::path resolved = fs::weakly_canonical(path, error);
    if (!error) return resolved;
  }
  return fs::path(path);
}

// Refuses a target that exists but may not be written.
void checkWritable(const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (!fs::exists(status)) return;
  if (fs::is_directory(status)) failWith(EISDIR);
  // A file without any write permission is read-only, even to an administrator.
  constexpr auto writeBits =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((status.permissions() & writeBits) == fs::perms::none) failWith(EACCES);
  // A rename needs write permission on the folder, not on the file, so the file is tested by
  // opening it. "r+b" does so without emptying it.
  std::FILE* probe = std::fopen(target.c_str(), "r+b");
  if (probe == nullptr) failWith(errno);
  std::fclose(probe);
}

std::string randomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char digits[] = "0123456789abcdef";
  std::string suffix;
  std::uint64_t value = generator();
  for (int i = 0; i < 12; ++i, value >>= 4) suffix.push_back(digits[value & 0xF]);
  return suffix;
}

// Creates a new temporary file beside the target; never opens an existing one.
std::FILE* createTemporary(const fs::path& target, fs::path& temporary) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / ("." + target.filename().string() + "." + randomSuffix() + ".tmp");
    // The "x" makes fopen fail when the name is taken. Only that failure is worth another random
    // name; any other one ends the attempts at once.
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
    if (errno != EEXIST) failWith(errno);
  }
  failWith(EEXIST);
}

}  // namespace

void FileSink::write(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failWith(errno);
  }
}

void writeFileSafely(const std::string& path, const std::function<void(FileSink&)>& produce) {
  const fs::path target = resolveTarget(path);
  fs::path temporary;
  std::FILE* file = nullptr;
  try {
    checkWritable(target);
    file = createTemporary(target, temporary);
    FileSink sink(file);
    produce(sink);
    // Flushing brings out write errors that buffering had held back, while the old file is still
    // in place.
    if (std::fflush(file) != 0) failWith(errno);
    const int closed = std::fclose(file);
    // Cleared before the result is checked, so that the handler below does not close the file a
    // second time.
    file = nullptr;
    if (closed != 0) failWith(errno);
    std::error_code error;
    const fs::file_status old = fs::status(target, error);
    // The rename puts the temporary file in the target's place with its own permissions, so the
    // old ones are copied to it beforehand.
    if (fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
    fs::rename(temporary, target, error);
    if (error) throw WriteFailure{error.message()};
  } catch (...) {
    if (file != nullptr) std::fclose(file);
    if (!temporary.empty()) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
    }
    try {
      // Throwing again sorts the failure by type. WriteFailure needs its own branch because it
      // does not derive from std::exception; an exception of `produce` that does derive from it
      // becomes a FileCreateError with its text.
      throw;
    } catch (const WriteFailure& failure) {
      throw FileCreateError(path, failure.reason);
    } catch (const FileCreateError&) {
      throw;
    } catch (const std::exception& other) {
      throw FileCreateError(path, other.what());
    }
  }
}

void readFileInPieces(
    const std::string& path,
    const std::function<void(std::string_view piece, std::size_t fileSize)>& consume) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw FileOpenError(path, systemReason(errno));
  std::error_code error;
  const auto size = fs::file_size(path, error);
  // A size that cannot be read is passed on as 0, so `consume` cannot take 0 to mean an empty
  // file.
  const std::size_t fileSize = error ? 0 : static_cast<std::size_t>(size);
  std::string piece(kFilePieceBytes, '\0');
  try {
    while (true) {
      const std::size_t got = std::fread(piece.data(), 1, piece.size(), file);
      if (got < piece.size() && std::ferror(file)) throw FileOpenError(path, systemReason(errno));
      if (got > 0) consume(std::string_view(piece.data(), got), fileSize);
      // A short piece marks the end. A file of exactly two full pieces takes a third read that
      // gets 0 bytes, and `consume` is not called for it, nor for an empty file. The buffer is
      // reused, so a piece is valid only during its call.
      if (got < piece.size()) break;
    }
  } catch (...) {
    std::fclose(file);
    throw;
  }
  std::fclose(file);
}

}  // namespace pennaril
