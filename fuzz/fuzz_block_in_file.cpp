// Any bytes as a script file: when the block of a mission can be found on
// the raw bytes, it holds the lines the full load cuts out, and writing it
// back unchanged gives the bytes that saving the whole loaded file gives.
#include <cstdint>

#include "fuzz_support.h"
#include "script/block_in_file.h"
#include "script/script_layout.h"
#include "text/errors.h"

using namespace pennaril;
using namespace pennaril::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::string label = missionLabel(static_cast<int>(input.choice(10)));
  const std::string_view bytes = input.rest();
  const auto block = BlockInFile::find(bytes, label);
  if (!block) return 0;
  LineList whole;
  try {
    whole.loadFromBytes(bytes, "script");
  } catch (const FileOpenError& error) {
    fail(std::string("the block was found, but the full load failed: ") + error.what());
  }
  const int first = whole.find(label);
  require(first == block->firstLine(), "the label line differs from the full load's");
  const LineList lines = block->lines();
  require(lines.encoding() == whole.encoding(), "the encoding differs");
  for (int i = 0; i < lines.count(); ++i) {
    require(first + i < whole.count() && lines[i] == whole[first + i],
            "a block line differs from the full load's");
  }
  require(lines[lines.count() - 1] == kBlockEndLine, "the block does not end at its end line");
  for (int i = 0; i + 1 < lines.count(); ++i) {
    require(lines[i] != kBlockEndLine, "the block runs past its first end line");
  }
  require(block->bytesWith(lines) == whole.bytes(), "writing back differs from saving the whole");
  return 0;
}
