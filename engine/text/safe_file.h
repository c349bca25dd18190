// Reading and writing whole files. Writing never destroys the old file on a
// failure: the new content goes to a temporary file beside the target, which
// then takes the target's place by a rename.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/content_digest.h"
#include "text/file_stamp.h"

namespace pennaril {

// Where a writer's bytes go: the memory that holds the whole text until it
// is written, or a function that writes them on (small parts gathered into
// pieces of about kFilePieceBytes, the rest at finish(); a larger part goes
// on as it is); write errors end the writing.
class FileSink {
 public:
  explicit FileSink(std::string& text) : text_(&text) {}
  explicit FileSink(std::function<void(std::string_view)> put) : put_(std::move(put)) {}
  void write(std::string_view bytes);
  // Writes on what is still gathered for the function.
  void finish();
  // The digest of everything written so far.
  std::uint64_t digest() const { return digest_.value(); }

 private:
  std::string* text_ = nullptr;
  std::function<void(std::string_view)> put_;
  std::string gathered_;
  ContentDigest digest_;
};

// What a save leaves: the version of the file written, and a warning that
// names the file when it has taken its place but the system could not say
// that it is on the disk yet; empty when all is done.
struct SavedFile {
  FileVersion version;
  std::string warning;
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
// With `readAs`, the stamp of the target as it was read (a default stamp when
// it was not there), a target whose stamp is another just before the
// temporary file would replace it stops the save with
// FileChangedSinceReadError, the temporary file removed.
SavedFile writeFileSafely(const std::string& path, const std::function<void(FileSink&)>& produce,
                          LockedFolder lockedFolder = LockedFolder::Refuse,
                          const std::optional<FileStamp>& readAs = std::nullopt);

// The warning of a save whose file took its place but may not be on the disk yet.
std::string notOnDiskYetWarning(std::string_view path, std::string_view reason);

// Reads the file at `path` piece by piece; `consume` gets each piece, and the
// first call also learns the file's size (0 when unknown). Raises
// FileOpenError with `path` and the reason when the file cannot be read.
// A device is refused before anything is read; a pipe is read up to
// kPipeReadLimit bytes and refused beyond; a named pipe that nobody writes
// to reads as empty at once, one with a writer gives what the writer writes.
// A regular file whose stamp after the read is not the one before, or whose
// name leads to another file by then, is read again from its start, at most
// kReadsAgainOnChange times, `startOver` called first so that the consumer
// forgets what it got; FileChangedWhileReadError when it changed every time,
// or at once without `startOver`. Returns the version of the file as read
// (with a default stamp for a pipe).
FileVersion readFileInPieces(
    const std::string& path,
    const std::function<void(std::string_view piece, std::size_t fileSize)>& consume,
    const std::function<void()>& startOver = {});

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
