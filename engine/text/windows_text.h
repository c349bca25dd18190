// Text at the edge of the Windows API: the API speaks UTF-16, the editor
// UTF-8. Built on Windows only.
#pragma once

#include <string>
#include <string_view>

namespace pennaril {

std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// The system's description of a Windows error code, without the line break
// the system puts after it.
std::string windowsErrorReason(unsigned long errorCode);

// The description of the calling thread's last Windows error.
std::string lastWindowsErrorReason();

}  // namespace pennaril
