/*
 * Splits the command line by the system's own quoting rules, so a quoted path with spaces stays
 * whole, and releases the returned array itself.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

#include "text/windows_text.h"

namespace pennaril::win32 {

std::optional<std::string> fileArgument(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
  if (arguments == nullptr) return std::nullopt;
  std::optional<std::string> file;
  if (count > 1) file = utf8FromWide(arguments[1]);
  LocalFree(arguments);
  return file;
}

}  // namespace pennaril::win32
