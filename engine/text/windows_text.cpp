/*
 * Converts between UTF-8 and Windows' wide strings by way of UTF-16, and builds UTF-8 descriptions
 * of system errors on top of that.
 */
#include "text/windows_text.h"

#include <windows.h>

#include "text/unicode.h"

namespace pennaril {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring wideFromUtf8(std::string_view text) {
  const std::u16string units = toUtf16(text);
  return std::wstring(units.begin(), units.end());
}

std::string utf8FromWide(std::wstring_view text) {
  return fromUtf16(std::u16string(text.begin(), text.end()));
}

std::string windowsErrorReason(unsigned long errorCode) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system stores the address of its own allocation in buffer, hence the
  // cast; the text is copied before LocalFree releases it.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // A code without a message still gives text, such as "System error 12345".
  if (length == 0 || buffer == nullptr) return "System error " + std::to_string(errorCode);
  std::wstring reason(buffer, length);
  LocalFree(buffer);
  while (!reason.empty() &&
         (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ')) {
    reason.pop_back();
  }
  return utf8FromWide(reason);
}

std::string lastWindowsErrorReason() {
  return windowsErrorReason(GetLastError());
}

}  // namespace pennaril
