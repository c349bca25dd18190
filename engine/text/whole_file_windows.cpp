// Reading a whole file on Windows, through the wide API. Large pages there
// need a privilege that users seldom have, so the buffer is plain memory.
#include <windows.h>

#include "text/file_stamp_windows.h"
#include "text/whole_file.h"
#include "text/windows_text.h"

namespace pennaril {

void* allocateLargeMemory(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes == 0 ? 1 : bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseLargeMemory(void* memory, std::size_t) {
  if (memory != nullptr) VirtualFree(memory, 0, MEM_RELEASE);
}

WholeFile::Outcome WholeFile::readOnce(const std::string& path, int read) {
  release();
  // Others may read the file meanwhile, not write it.
  const std::wstring name = wideFromUtf8(path);
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Outcome::Unreadable;
  LARGE_INTEGER size{};
  Outcome outcome = Outcome::Unreadable;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size)) {
    const FileStamp before = stampOfOpenFile(file);
    // One byte more than the file's size shows that its end was reached.
    capacity_ = static_cast<std::size_t>(size.QuadPart) + 1;
    data_ = static_cast<char*>(allocateLargeMemory(capacity_));
    bool ended = false;  // the end was reached, or a byte beyond the size read
    while (data_ != nullptr && !ended) {
      const std::size_t wanted = capacity_ - size_;
      DWORD got = 0;
      if (!ReadFile(file, data_ + size_,
                    wanted > 0x40000000 ? 0x40000000 : static_cast<DWORD>(wanted), &got, nullptr)) {
        break;
      }
      size_ += got;
      ended = got == 0 || size_ == capacity_;
    }
    if (ended) {
      // What the sharing does not keep out (a writer that had the file open
      // before), the stamps and the size tell; the name may lead to another
      // file by now.
      afterFileRead(path, read);
      const bool same = size_ + 1 == capacity_ && before.present &&
                        stampOfOpenFile(file) == before && stampOfFile(path) == before;
      outcome = same ? Outcome::Whole : Outcome::Changed;
      if (same) stamp_ = before;
    }
  }
  CloseHandle(file);
  if (outcome != Outcome::Whole) release();
  return outcome;
}

}  // namespace pennaril
