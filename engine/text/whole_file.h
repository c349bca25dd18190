// A whole file's bytes in one buffer that starts on a 2 MiB boundary and,
// where the system has them, lies on huge pages: a large script is read in
// one go, and touching its memory for the first time costs far less.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
  bool read(const std::string& path);
  std::string_view bytes() const { return {data_, size_}; }

 private:
  void release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Memory for large buffers: aligned to 2 MiB, on huge pages where the system
// has them; null when there is not enough memory.
void* allocateLargeMemory(std::size_t bytes);
void releaseLargeMemory(void* memory, std::size_t bytes);

}  // namespace pennaril
