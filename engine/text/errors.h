// The errors that end a command. Each carries the exact message that the
// application error box shows; what the command changed before stays changed.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pennaril {

// Base of every error the engine raises on purpose.
class EditorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A line index outside a list: "List index out of bounds (%d)".
class ListIndexError : public EditorError {
 public:
  explicit ListIndexError(long long index);
  long long index() const { return index_; }

 protected:
  // The same error, told in words the user can act on.
  ListIndexError(long long index, const std::string& message);

 private:
  long long index_;
};

// A line the mission block must hold is not there. It stops the command where
// reading that line outside the list would, so it stays an index error, but
// says which line of which mission is missing.
class MissingLineError : public ListIndexError {
 public:
  MissingLineError(long long index, const std::string& message) : ListIndexError(index, message) {}
};

// A text that is no whole number in decimal form.
class IntegerTextError : public EditorError {
 public:
  explicit IntegerTextError(std::string_view text);
};

// A file that cannot be opened for reading.
class FileOpenError : public EditorError {
 public:
  FileOpenError(std::string_view path, std::string_view reason);
};

// A file that cannot be created or written.
class FileCreateError : public EditorError {
 public:
  FileCreateError(std::string_view path, std::string_view reason);
};

// A file that went on changing while it was read, each time it was read:
// "FILE changed while it was read; nothing was written".
class FileChangedWhileReadError : public EditorError {
 public:
  explicit FileChangedWhileReadError(std::string_view path);
};

// A save whose target another program changed, replaced or removed since it
// was read: "FILE was changed by another program while it was edited;
// nothing was written".
class FileChangedSinceReadError : public EditorError {
 public:
  explicit FileChangedSinceReadError(std::string_view path);
};

// A file that does not fit into the memory left: "Not enough memory to read
// "FILE" (N MB).", with the file's size.
class NotEnoughMemoryError : public EditorError {
 public:
  NotEnoughMemoryError(std::string_view path, unsigned long long fileBytes);
};

// A caption set past the end of a list box: "Unable to insert a line".
class LineInsertError : public EditorError {
 public:
  LineInsertError();
};

// A mission block whose end line was not found where it must be.
class BlockCutOutError : public EditorError {
 public:
  using EditorError::EditorError;
};

// The operating system's description of an errno value.
std::string systemReason(int errorNumber);

}  // namespace pennaril
