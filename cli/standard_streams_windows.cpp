// On Windows the C runtime turns every "\n" into "\r\n" in text mode, and a
// console shows bytes in its own code page. So the streams are switched to
// binary mode, and a stream that is a console gets its text as UTF-16
// through WriteConsoleW.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "standard_streams.h"
#include "windows_text.h"

namespace pennaril::cli {

namespace {

// Collects UTF-8 text and writes it to the console whenever flushed; a
// character cut by a flush waits for its remaining bytes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_.push_back(static_cast<char>(c));
    if (pending_.size() >= kFlushBytes) sync();
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    if (pending_.size() >= kFlushBytes) sync();
    return n;
  }

  int sync() override {
    const std::size_t whole = wholeCharacters();
    if (whole == 0) return 0;
    const std::wstring text = wideFromUtf8(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    for (std::size_t done = 0; done < text.size();) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
      if (!WriteConsoleW(console_, text.data() + done, chunk, &written, nullptr) || written == 0) {
        return -1;
      }
      done += written;
    }
    return 0;
  }

 private:
  static constexpr std::size_t kFlushBytes = 4096;

  // The length of the pending text without a character cut at its end.
  std::size_t wholeCharacters() const {
    std::size_t end = pending_.size();
    for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
      const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (length > back) end = pending_.size() - back;
      break;
    }
    return end;
  }

  HANDLE console_;
  std::string pending_;
};

// The console behind a standard stream, or null when the stream goes elsewhere.
HANDLE consoleOf(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return handle;
}

}  // namespace

StandardStreams::StandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);  // "-" is read as the bytes it holds
  if (const HANDLE console = consoleOf(STD_OUTPUT_HANDLE)) {
    consoleOut_ = std::make_unique<ConsoleBuffer>(console);
    oldOut_ = std::cout.rdbuf(consoleOut_.get());
  }
  if (const HANDLE console = consoleOf(STD_ERROR_HANDLE)) {
    consoleError_ = std::make_unique<ConsoleBuffer>(console);
    oldError_ = std::cerr.rdbuf(consoleError_.get());
  }
}

StandardStreams::~StandardStreams() {
  std::cout.flush();
  std::cerr.flush();
  if (oldOut_ != nullptr) std::cout.rdbuf(oldOut_);
  if (oldError_ != nullptr) std::cerr.rdbuf(oldError_);
}

}  // namespace pennaril::cli
