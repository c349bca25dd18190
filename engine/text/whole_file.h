// A whole file's bytes in one buffer that starts on a 2 MiB boundary and,
// where the system has them, lies on huge pages: a large script is read in
// one go, and touching its memory for the first time costs far less.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/file_stamp.h"

namespace pennaril {

class WholeFile {
 public:
  WholeFile() = default;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  WholeFile(WholeFile&& other) noexcept;
  WholeFile& operator=(WholeFile&& other) noexcept;
  ~WholeFile();

  // Reads the whole file at `path`. Returns false, holding nothing, when the
  // file cannot be opened or read in one go; the usual reading then says why.
  // A file whose stamp after the read is not the one before, whose name
  // leads to another file by then, or whose parts read by the threads do not
  // make up its size, is read again, at most kReadsAgainOnChange times;
  // FileChangedWhileReadError when it changed every time.
  bool read(const std::string& path);
  std::string_view bytes() const { return {data_, size_}; }
  // The version of the file that bytes() holds.
  const FileStamp& stamp() const { return stamp_; }

 private:
  void release();
  // One read: whether it gave the file whole, found it unreadable, or saw it change.
  enum class Outcome { Whole, Unreadable, Changed };
  Outcome readOnce(const std::string& path, int read);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  FileStamp stamp_;
};

// Memory for large buffers: aligned to 2 MiB, on huge pages where the system
// has them; null when there is not enough memory.
void* allocateLargeMemory(std::size_t bytes);
void releaseLargeMemory(void* memory, std::size_t bytes);

}  // namespace pennaril
