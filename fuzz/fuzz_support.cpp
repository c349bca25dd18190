#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "unicode.h"

namespace pennaril::fuzz {

namespace fs = std::filesystem;

unsigned Input::choice(unsigned count) {
  if (bytes_.empty() || count == 0) return 0;
  const auto byte = static_cast<unsigned char>(bytes_.front());
  bytes_.remove_prefix(1);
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

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) fail("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> linesOf(const LineList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.emplace_back(list[i]);
  return lines;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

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
    if (high != 0) appendCodePoint(text, high);
    high = c >= 0xD800 && c <= 0xDBFF ? c : 0;
    if (high == 0) appendCodePoint(text, c);
  }
  if (high != 0) appendCodePoint(text, high);
  return text;
}

}  // namespace pennaril::fuzz
