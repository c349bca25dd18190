// On Windows the C runtime turns every "\n" into "\r\n" in text mode, and a
// console shows bytes in its own code page. So the streams are switched to
// binary mode, and a stream that is a console gets its text as UTF-16
// through WriteConsoleW.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#include "standard_streams.h"
#include "text/windows_text.h"

namespace pennaril::cli {

namespace {

// Whether the standard output goes to a pipe (not a file or a console).
bool standardOutputIsPipe() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  return handle != INVALID_HANDLE_VALUE && handle != nullptr &&
         GetFileType(handle) == FILE_TYPE_PIPE;
}

// Whether a write to the standard output just failed because the reader
// closed the pipe. Windows says so as ERROR_NO_DATA (the pipe is being
// closed) or ERROR_BROKEN_PIPE; the C runtime as EPIPE, or as EINVAL, the
// number it gives ERROR_NO_DATA.
bool failedForClosedReader(int reason) {
  const DWORD error = GetLastError();
  if (error != ERROR_NO_DATA && error != ERROR_BROKEN_PIPE && reason != EPIPE && reason != EINVAL) {
    return false;
  }
  return standardOutputIsPipe();
}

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

// Text lines as Windows writes them: every LF that no CR comes before gets
// one, so that text ends its lines with CR LF, also in a file it is sent to.
// A whole file goes past the change, byte for byte.
class LineEndBuffer : public std::streambuf {
 public:
  explicit LineEndBuffer(std::streambuf* next) : next_(next) {}

  void writeExactly(std::string_view bytes) {
    if (bytes.empty()) return;
    const auto size = static_cast<std::streamsize>(bytes.size());
    if (next_->sputn(bytes.data(), size) != size) noteFailure();
    last_ = bytes.back();
  }

  // Whether a write failed because the reader closed the pipe. The reason is
  // taken at the failure, before later calls change errno and the last error.
  bool readerClosed() const { return readerClosed_; }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char ch = static_cast<char>(c);
    if (ch == '\n' && last_ != '\r' && next_->sputc('\r') == traits_type::eof()) {
      noteFailure();
      return traits_type::eof();
    }
    last_ = ch;
    if (next_->sputc(ch) == traits_type::eof()) {
      noteFailure();
      return traits_type::eof();
    }
    return c;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      // The run up to the next LF goes in one piece.
      std::streamsize run = done;
      while (run < n && s[run] != '\n') ++run;
      if (run > done) {
        if (next_->sputn(s + done, run - done) != run - done) {
          noteFailure();
          return done;
        }
        last_ = s[run - 1];
        done = run;
      }
      if (done < n) {
        if (overflow(traits_type::to_int_type('\n')) == traits_type::eof()) return done;
        ++done;
      }
    }
    return n;
  }

  int sync() override {
    const int result = next_->pubsync();
    if (result != 0) noteFailure();
    return result;
  }

 private:
  void noteFailure() {
    if (failedForClosedReader(errno)) readerClosed_ = true;
  }

  std::streambuf* next_;
  char last_ = '\0';
  bool readerClosed_ = false;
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
  oldOut_ = std::cout.rdbuf();
  oldError_ = std::cerr.rdbuf();
  std::streambuf* out = oldOut_;
  std::streambuf* error = oldError_;
  if (const HANDLE console = consoleOf(STD_OUTPUT_HANDLE)) {
    consoleOut_ = std::make_unique<ConsoleBuffer>(console);
    out = consoleOut_.get();
  }
  if (const HANDLE console = consoleOf(STD_ERROR_HANDLE)) {
    consoleError_ = std::make_unique<ConsoleBuffer>(console);
    error = consoleError_.get();
  }
  linesOut_ = std::make_unique<LineEndBuffer>(out);
  linesError_ = std::make_unique<LineEndBuffer>(error);
  std::cout.rdbuf(linesOut_.get());
  std::cerr.rdbuf(linesError_.get());
}

void writeWholeFile(std::ostream& out, std::string_view bytes) {
  if (auto* lines = dynamic_cast<LineEndBuffer*>(out.rdbuf())) {
    out.flush();
    lines->writeExactly(bytes);
    return;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool readerClosedStandardOutput(int reason) {
  const auto* lines = dynamic_cast<LineEndBuffer*>(std::cout.rdbuf());
  return (lines != nullptr && lines->readerClosed()) || failedForClosedReader(reason);
}

InputKind standardInputKind() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == INVALID_HANDLE_VALUE || input == nullptr) return InputKind::File;
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) return InputKind::Terminal;
  switch (GetFileType(input)) {
    case FILE_TYPE_DISK:
      return InputKind::File;
    case FILE_TYPE_CHAR:
      return InputKind::Device;  // NUL, a serial port
    default:
      return InputKind::Pipe;
  }
}

StandardStreams::~StandardStreams() {
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(oldOut_);
  std::cerr.rdbuf(oldError_);
}

}  // namespace pennaril::cli
