// Reading a whole file on Windows, through the wide API. Large pages there
// need a privilege that users seldom have, so the buffer is plain memory.
#include <windows.h>

#include "text/whole_file.h"
#include "text/windows_text.h"

namespace pennaril {

void* allocateLargeMemory(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes == 0 ? 1 : bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseLargeMemory(void* memory, std::size_t) {
  if (memory != nullptr) VirtualFree(memory, 0, MEM_RELEASE);
}

bool WholeFile::read(const std::string& path) {
  release();
  // Others may read the file meanwhile, not write it.
  const HANDLE file = CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool complete = false;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size)) {
    // One byte more than the file's size shows that its end was reached.
    capacity_ = static_cast<std::size_t>(size.QuadPart) + 1;
    data_ = static_cast<char*>(allocateLargeMemory(capacity_));
    while (data_ != nullptr && size_ < capacity_) {
      const std::size_t wanted = capacity_ - size_;
      DWORD got = 0;
      if (!ReadFile(file, data_ + size_,
                    wanted > 0x40000000 ? 0x40000000 : static_cast<DWORD>(wanted), &got, nullptr)) {
        break;
      }
      if (got == 0) {
        complete = true;
        break;
      }
      size_ += got;
    }
  }
  CloseHandle(file);
  if (!complete) release();
  return complete;
}

}  // namespace pennaril
