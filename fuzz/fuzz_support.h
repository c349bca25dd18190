// What the fuzz targets share: reading choices from the input, a file of
// their own, and a stop that the fuzzer reports as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_list.h"

namespace pennaril::fuzz {

// Takes choices and texts from the front of the fuzzer's input.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}
  bool empty() const { return bytes_.empty(); }
  // A number from 0 to `count` - 1 (0 once the input is used up).
  unsigned choice(unsigned count);
  // Up to `most` bytes, as many as the next byte says.
  std::string text(std::size_t most);
  // Everything that is left.
  std::string_view rest();

 private:
  std::string_view bytes_;
};

// A file of the running process in the temporary folder; removed at exit.
std::string scratchPath(const std::string& name);
void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
// Reads the whole file into `bytes`, whose room is used again.
void readFileInto(const std::string& path, std::string& bytes);

std::vector<std::string> linesOf(const LineList& list);
// Whether the two lists hold the same lines, without copying them.
bool sameLines(const LineList& one, const LineList& other);

// Bytes as the editor holds text: a byte that is no UTF-8 as its escape
// (a lone surrogate), two surrogates written as three-byte forms that make a
// pair as their character.
std::string editorText(std::string_view bytes);

// Stops the process with a message: the fuzzer keeps the input that did it.
[[noreturn]] void fail(const std::string& what);

inline void require(bool holds, const std::string& what) {
  if (!holds) fail(what);
}
// The same for a fixed message, which then costs nothing while the check holds.
inline void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

}  // namespace pennaril::fuzz
