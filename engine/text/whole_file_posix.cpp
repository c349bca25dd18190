// Reading a whole file on POSIX systems: anonymous memory aligned to 2 MiB,
// advised to use transparent huge pages where the system has them.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "text/whole_file.h"

namespace pennaril {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t bytes, std::size_t step) {
  return (bytes + step - 1) / step * step;
}

}  // namespace

void* allocateLargeMemory(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  // One huge page more than needed, so that the part used can start on a boundary.
  const std::size_t mapped = roundUp(bytes, kHugePage) + kHugePage;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = roundUp(start, kHugePage);
  const std::size_t used = roundUp(bytes, kHugePage);
  // The parts before and after the aligned range go back at once.
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + mapped;
  if (end > aligned + used) ::munmap(reinterpret_cast<void*>(aligned + used), end - aligned - used);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), used, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void releaseLargeMemory(void* memory, std::size_t bytes) {
  if (memory != nullptr) ::munmap(memory, roundUp(bytes == 0 ? 1 : bytes, kHugePage));
}

bool WholeFile::read(const std::string& path) {
  release();
  // Anything but a regular file is left to the usual reading, unopened: a
  // named pipe opened and closed here would lose its writer.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  bool complete = false;
  if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    // One byte more than the file's size shows that its end was reached.
    capacity_ = static_cast<std::size_t>(status.st_size) + 1;
    data_ = static_cast<char*>(allocateLargeMemory(capacity_));
    while (data_ != nullptr && size_ < capacity_) {
      const ssize_t got = ::read(file, data_ + size_, capacity_ - size_);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      if (got == 0) {
        complete = true;
        break;
      }
      size_ += static_cast<std::size_t>(got);
    }
  }
  ::close(file);
  if (!complete) release();
  return complete;
}

}  // namespace pennaril
