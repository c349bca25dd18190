// With CreateProcessW: the command line in UTF-16, quoted so that the C
// runtime of the program splits it back into the same words.
#include <windows.h>

#include <algorithm>

#include "run_process.h"
#include "text/windows_text.h"

namespace pennaril::test {

namespace {

std::wstring quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    text.push_back(c);
  }
  text.append(backslashes * 2, L'\\');  // doubled before the closing quote
  return text + L"\"";
}

// A file the child inherits as a standard stream.
HANDLE inheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(wideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program with the given standard output and error, both handles
// inheritable; false when it could not be started.
bool startProcess(const std::string& program, const std::vector<std::string>& arguments,
                  HANDLE output, HANDLE error, PROCESS_INFORMATION& process) {
  const std::wstring application = wideFromUtf8(program);
  std::wstring commandLine = quoted(application);
  for (const auto& word : arguments) commandLine += L" " + quoted(wideFromUtf8(word));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = error;
  return CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process) != 0;
}

// Waits for a started process to end and lets go of it; its exit code, or -1.
int exitCodeOf(PROCESS_INFORMATION& process) {
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  const BOOL known = GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return known ? static_cast<int>(exitCode) : -1;
}

// Starts the program once; -1 when it could not be started.
int runProcessOnce(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& outputFile, const std::string& errorFile) {
  const HANDLE output = inheritableFile(outputFile);
  const HANDLE error = inheritableFile(errorFile);
  PROCESS_INFORMATION process{};
  const bool started = output != INVALID_HANDLE_VALUE && error != INVALID_HANDLE_VALUE &&
                       startProcess(program, arguments, output, error, process);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (error != INVALID_HANDLE_VALUE) CloseHandle(error);
  return started ? exitCodeOf(process) : -1;
}

}  // namespace

// Under wine a process start, or the creation of a file for its output just
// after the last child let go of it, now and then fails at once: it is tried
// again a few times before the start counts as failed.
int runProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& outputFile, const std::string& errorFile) {
  int exitCode = -1;
  for (int attempt = 0; attempt < 5 && exitCode == -1; ++attempt) {
    if (attempt > 0) Sleep(200);
    exitCode = runProcessOnce(program, arguments, outputFile, errorFile);
  }
  return exitCode;
}

int runProcessIntoClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                             std::size_t firstBytes, const std::string& errorFile) {
  // Only the write end is inherited: the read end the test closes is then
  // the pipe's last, and the program's next write finds no reader.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 4096)) return -1;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const HANDLE error = inheritableFile(errorFile);
  PROCESS_INFORMATION process{};
  const bool started =
      error != INVALID_HANDLE_VALUE && startProcess(program, arguments, writeEnd, error, process);
  CloseHandle(writeEnd);
  if (error != INVALID_HANDLE_VALUE) CloseHandle(error);
  std::size_t read = 0;
  char buffer[256];
  while (started && read < firstBytes) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, firstBytes - read));
    if (!ReadFile(readEnd, buffer, wanted, &got, nullptr) || got == 0) break;
    read += got;
  }
  CloseHandle(readEnd);
  if (!started) return -1;
  const int exitCode = exitCodeOf(process);
  return read == firstBytes ? exitCode : -1;
}

}  // namespace pennaril::test
