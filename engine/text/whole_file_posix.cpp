// Reading a whole file on POSIX systems: anonymous memory aligned to 2 MiB,
// advised to use transparent huge pages where the system has them.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <thread>

#include "text/file_stamp_posix.h"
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

namespace {

// The bytes of `file` from `offset` on into `to`, up to `wanted` of them or
// its end: how many were read, or -1 on an error.
long long readAt(int file, char* to, std::size_t wanted, std::size_t offset) {
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t now = ::pread(file, to + got, wanted - got, static_cast<off_t>(offset + got));
    if (now < 0 && errno == EINTR) continue;
    if (now < 0) return -1;
    if (now == 0) break;
    got += static_cast<std::size_t>(now);
  }
  return static_cast<long long>(got);
}

// A large file is read in up to this many parts at once, each by a thread
// of its own: most of a read's time goes to the system clearing the fresh
// memory page by page, which then goes on in several processors at once.
constexpr unsigned kMostReadingThreads = 4;
constexpr std::size_t kBytesPerReadingThread = std::size_t{4} << 20;

}  // namespace

WholeFile::Outcome WholeFile::readOnce(const std::string& path, int read) {
  release();
  // Anything but a regular file is left to the usual reading, unopened: a
  // named pipe opened and closed here would lose its writer.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return Outcome::Unreadable;
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return Outcome::Unreadable;
  struct stat status {};
  Outcome outcome = Outcome::Unreadable;
  if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    const FileStamp before = stampOfStatus(status);
    waitForWriteUnderWay(file);
    // One byte more than the file's size shows that its end was reached.
    const auto expected = static_cast<std::size_t>(status.st_size);
    capacity_ = expected + 1;
    data_ = static_cast<char*>(allocateLargeMemory(capacity_));
    if (data_ != nullptr) {
      // The parts before the last, each read whole, by threads of their own.
      const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
      const auto parts = static_cast<unsigned>(
          std::min<std::size_t>({kMostReadingThreads, processors,
                                 std::max<std::size_t>(1, expected / kBytesPerReadingThread)}));
      const std::size_t part = (expected / parts + kHugePage - 1) / kHugePage * kHugePage;
      std::array<std::thread, kMostReadingThreads> readers;
      std::array<long long, kMostReadingThreads> gotByPart{};
      unsigned started = 0;
      std::size_t last = 0;  // where the calling thread's part begins
      try {
        for (; started + 1 < parts && (started + 1) * part < expected; ++started) {
          const std::size_t from = started * part;
          long long& got = gotByPart[started];
          readers[started] = std::thread(
              [this, file, from, part, &got] { got = readAt(file, data_ + from, part, from); });
          last = from + part;
        }
      } catch (const std::system_error&) {
        // No thread to be had: the parts not started are read here.
      }
      // The last part, to the file's end and one byte beyond.
      const long long got = readAt(file, data_ + last, capacity_ - last, last);
      for (unsigned k = 0; k < started; ++k) readers[k].join();
      const auto partsEnd = gotByPart.begin() + started;
      if (got >= 0 &&
          std::none_of(gotByPart.begin(), partsEnd, [](long long n) { return n < 0; })) {
        afterFileRead(path, read);
        // The parts fit together only when each before the last was read
        // whole and the last ends where the file did when it was opened;
        // the stamps then tell whether anything was written meanwhile, and
        // the name whether it leads to another file by now.
        const bool partsWhole = std::all_of(gotByPart.begin(), partsEnd, [part](long long n) {
          return n == static_cast<long long>(part);
        });
        const FileStamp after = stampOfOpenFile(file);
        size_ = last + static_cast<std::size_t>(got);
        const bool same =
            partsWhole && size_ == expected && after == before && stampOfFile(path) == before;
        outcome = same ? Outcome::Whole : Outcome::Changed;
        if (same) stamp_ = before;
      }
    }
  }
  ::close(file);
  if (outcome != Outcome::Whole) release();
  return outcome;
}

}  // namespace pennaril
