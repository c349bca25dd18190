/*
 * Turns the fuzzer's bytes into choices and texts, and gives the targets scratch files, line
 * comparisons and a way to stop. Input consumes its view from the front, so the order of a
 * target's calls decides what each byte means. All scratch files lie in one folder per process,
 * made at the first request for a path. A check that does not hold ends in fail, which aborts the
 * process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "text/unicode.h"

namespace pennaril::fuzz {

namespace fs = std::filesystem;

unsigned Input::choice(unsigned count) {
  if (bytes_.empty() || count == 0) return 0;
  const auto byte = static_cast<unsigned char>(bytes_.front());
  bytes_.remove_prefix(1);
  // One byte is all a choice takes, so a count above 256 still gives at most 255.
  return byte % count;
}

std::string Input::text(std::size_t most) {
  const std::size_t length = std::min<std::size_t>(choice(256), std::min(most, bytes_.size()));
  std::string taken(bytes_.substr(0, length));
  bytes_.remove_prefix(length);
  return taken;
}

std::string_view Input::rest() {
  const std::string_view left = bytes_;
  bytes_ = {};
  return left;
}

namespace {

// In memory where the system has such a folder: saving syncs every file to its disk.
fs::path scratchRoot() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

struct ScratchFolder {
  // The process id keeps fuzzers that run side by side out of each other's files.
  fs::path path = scratchRoot() / ("pennaril-fuzz-" + std::to_string(::getpid()));
  ScratchFolder() { fs::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

}  // namespace

std::string scratchPath(const std::string& name) {
  static ScratchFolder folder;
  return (folder.path / name).string();
}

// Plain C streams: a file stream costs far more per call under the sanitizers.
void writeFile(const std::string& path, std::string_view bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) fail("cannot write " + path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // Closing comes first in the condition, so the stream is closed after a short write too, and an
  // error that only shows when the buffer is flushed still counts.
  if ((std::fclose(out) != 0) || !written) fail("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::string bytes;
  readFileInto(path, bytes);
  return bytes;
}

void readFileInto(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return;  // a missing file reads as no bytes
  char piece[16384];
  std::size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, in)) > 0) bytes.append(piece, got);
  std::fclose(in);
}

std::vector<std::string> linesOf(const LineList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.emplace_back(list[i]);
  return lines;
}

bool sameLines(const LineList& one, const LineList& other) {
  if (one.count() != other.count()) return false;
  for (int i = 0; i < one.count(); ++i) {
    if (one[i] != other[i]) return false;
  }
  return true;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

// `high` holds back a high surrogate until the next code point is known. If a low one follows, the
// two become one character: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
std::string editorText(std::string_view bytes) {
  std::string text;
  char32_t high = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const char32_t c = nextCodePoint(bytes, pos);
    if (high != 0 && c >= 0xDC00 && c <= 0xDFFF) {
      appendCodePoint(text, 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00));
      high = 0;
      continue;
    }
    // No low surrogate followed, so the one held back is written alone, ahead of `c` to keep the
    // order. `c` may be a high surrogate itself and then waits in its turn.
    if (high != 0) appendCodePoint(text, high);
    high = c >= 0xD800 && c <= 0xDBFF ? c : 0;
    if (high == 0) appendCodePoint(text, c);
  }
  if (high != 0) appendCodePoint(text, high);
  return text;
}

}  // namespace pennaril::fuzz
