#include <windows.h>

#include <atomic>

#include "text/unfinished_save.h"

namespace pennaril {

namespace {

// Filled by the saving thread while `noted` is false, read by the console
// control handler's thread only while it is true. Room for the longest
// name Windows takes.
wchar_t unfinishedPath[32768];
std::atomic<bool> noted{false};

}  // namespace

void noteUnfinishedSave(const std::wstring& path) noexcept {
  noted.store(false);
  if (path.size() >= sizeof unfinishedPath / sizeof unfinishedPath[0]) return;
  path.copy(unfinishedPath, path.size());
  unfinishedPath[path.size()] = L'\0';
  noted.store(true);
}

void forgetUnfinishedSave() noexcept {
  noted.store(false);
}

void removeUnfinishedSave() noexcept {
  // The temporary file is open for writing, shared for deletion: it goes
  // when the ending process closes it.
  if (noted.exchange(false)) DeleteFileW(unfinishedPath);
}

}  // namespace pennaril
