// On POSIX systems the streams already pass bytes through unchanged.
#include <sys/stat.h>
#include <unistd.h>

#include "standard_streams.h"

namespace pennaril::cli {

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

void writeWholeFile(std::ostream& out, std::string_view bytes) {
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// SIGPIPE ends the tool at the write the closed pipe refuses, so a failure
// seen afterwards is never the reader's leaving.
bool readerClosedStandardOutput(int) {
  return false;
}

InputKind standardInputKind() {
  struct stat status {};
  // When fstat fails the answer is File, so readStandardInput goes on and its own read reports the
  // trouble.
  if (::fstat(STDIN_FILENO, &status) != 0 || S_ISREG(status.st_mode)) return InputKind::File;
  // A terminal is a character device too, so this must come before the device test.
  if (::isatty(STDIN_FILENO)) return InputKind::Terminal;
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return InputKind::Device;
  return InputKind::Pipe;
}

}  // namespace pennaril::cli
