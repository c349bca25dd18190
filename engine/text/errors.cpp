/*
 * Each constructor builds its whole message at once and hands it to the base, which keeps its own
 * copy, so the views passed in need to live only through the call.
 */
#include "text/errors.h"

#include <algorithm>
#include <system_error>

namespace pennaril {

namespace {
std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}
}  // namespace

ListIndexError::ListIndexError(long long index)
    : EditorError("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}

// Takes the message as it is, without the standard wording, while index() still tells which line
// was asked for.
ListIndexError::ListIndexError(long long index, const std::string& message)
    : EditorError(message), index_(index) {}

IntegerTextError::IntegerTextError(std::string_view text)
    : EditorError("''" + std::string(text) + "'' is not a valid integer value") {}

FileOpenError::FileOpenError(std::string_view path, std::string_view reason)
    : EditorError("Cannot open file " + quoted(path) + ". " + std::string(reason)) {}

FileCreateError::FileCreateError(std::string_view path, std::string_view reason)
    : EditorError("Cannot create file " + quoted(path) + ". " + std::string(reason)) {}

FileChangedWhileReadError::FileChangedWhileReadError(std::string_view path)
    : EditorError(quoted(path) + " changed while it was read; nothing was written") {}

FileChangedSinceReadError::FileChangedSinceReadError(std::string_view path)
    : EditorError(quoted(path) +
                  " was changed by another program while it was edited; nothing was written") {}

// Adding half a MiB before the shift rounds to the nearest: 1,572,864 bytes show as 2 MB. The
// least shown is 1 MB, also for the 0 that loadFromFile passes when the size cannot be asked.
NotEnoughMemoryError::NotEnoughMemoryError(std::string_view path, unsigned long long fileBytes)
    : EditorError("Not enough memory to read " + quoted(path) + " (" +
                  std::to_string(std::max(1ULL, (fileBytes + (1ULL << 19)) >> 20)) + " MB).") {}

LineInsertError::LineInsertError() : EditorError("Unable to insert a line") {}

// Expects an errno value; the generic category does not describe Windows codes from GetLastError.
std::string systemReason(int errorNumber) {
  return std::generic_category().message(errorNumber);
}

}  // namespace pennaril
