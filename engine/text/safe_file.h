// Reading and writing whole files. Writing never destroys the old file on a
// failure: the new content goes to a temporary file beside the target, which
// then takes the target's place by a rename.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace pennaril {

// Where a writer's bytes go: an open C stream, the memory that holds the
// whole text until it is written, or a function that writes them on (in
// pieces of about kFilePieceBytes, the rest at finish()); write errors end
// the writing.
class FileSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  explicit FileSink(std::string& text) : text_(&text) {}
  explicit FileSink(std::function<void(std::string_view)> put) : put_(std::move(put)) {}
  void write(std::string_view bytes);
  // Writes on what is still gathered for the function.
  void finish();

 private:
  std::FILE* file_ = nullptr;
  std::string* text_ = nullptr;
  std::function<void(std::string_view)> put_;
  std::string gathered_;
};

// What saving does when the target's folder takes no temporary file.
enum class LockedFolder {
  Refuse,        // a failure that says the folder is not writable
  WriteInPlace,  // the whole text is made first, then written over the writable file
};

// Writes the file at `path` with what `produce` puts into the sink. Any
// failure, including an exception from `produce`, raises FileCreateError with
// `path` and the reason; the old file is then untouched and no temporary file
// stays behind. A target that is read-only, no regular file, a link to
// nothing or in a folder that is not writable fails before anything is
// written. The temporary file has the old file's mode, owner and group from
// the start and reaches the disk before it takes the old file's place;
// temporary files that earlier saves of the target left behind go then.
// Returns "" when all is done, or a warning naming `path` when the file has
// taken its place but the system could not say that it is on the disk.
std::string writeFileSafely(const std::string& path, const std::function<void(FileSink&)>& produce,
                            LockedFolder lockedFolder = LockedFolder::Refuse);

// The warning of a save whose file took its place but may not be on the disk yet.
std::string notOnDiskYetWarning(std::string_view path, std::string_view reason);

// Reads the file at `path` piece by piece; `consume` gets each piece, and the
// first call also learns the file's size (0 when unknown). Raises
// FileOpenError with `path` and the reason when the file cannot be read.
// A device is refused before anything is read; a pipe is read up to
// kPipeReadLimit bytes and refused beyond; a named pipe that nobody writes
// to reads as empty at once, one with a writer gives what the writer writes.
void readFileInPieces(
    const std::string& path,
    const std::function<void(std::string_view piece, std::size_t fileSize)>& consume);

// The size of one piece read or written at a time.
inline constexpr std::size_t kFilePieceBytes = 1 << 20;

// The most that is read from a pipe, whose size is not known beforehand.
inline constexpr std::size_t kPipeReadLimit = std::size_t{64} << 20;

// Why a read is refused: a device (or on Windows a name such as NUL or CON), or a
// pipe that gives more than kPipeReadLimit bytes.
inline constexpr const char* kDeviceReason = "It is a device, not a file";
inline constexpr const char* kPipeTooLongReason =
    "It is a pipe that gives more than 64 MiB, more than is read from a pipe";

}  // namespace pennaril
