// Any bytes as a script file and a mission: putting a new block of that
// mission into the script either refuses, leaving the file's lines as they
// were, or puts the block in place of the mission's block (after the last
// block when the file has none), every other line kept in its order, and
// the block then cut out of the file again is the block put in.
#include <cstdint>

#include "fuzz_support.h"
#include "script/block_into_script.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "text/errors.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

// The lines of `file` from `from` to its end.
std::vector<std::string> tailOf(const LineList& file, int from) {
  std::vector<std::string> lines;
  for (int i = from; i < file.count(); ++i) lines.emplace_back(file[i]);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::string label = missionLabel(static_cast<int>(input.choice(10)));
  ScriptDocument document;
  try {
    document.FileLines.loadFromBytes(input.rest(), "script");
  } catch (const FileOpenError&) {
    return 0;
  }
  const LineList before = document.FileLines;
  document.MissionLabel = label;
  document.BlockLines.add(label);
  document.BlockLines.add("PushF 1,5");
  document.BlockLines.add(std::string(kBlockEndLine));
  // Where the old block ends, or the last end line the new block follows.
  int replacedEnd = -1;
  if (before.find(label) >= 0) {
    ScriptDocument old;
    old.FileLines = before;
    old.MissionLabel = label;
    try {
      cutOutBlock(old);
      replacedEnd = old.BlockEnd;
    } catch (const EditorError&) {
    }
  } else {
    for (int i = before.count() - 1; i >= 0 && replacedEnd < 0; --i) {
      if (before[i] == kBlockEndLine) replacedEnd = i;
    }
  }
  try {
    putBlockIntoScript(document);
  } catch (const EditorError&) {
    require(replacedEnd < 0, "a block that has a place to go was refused");
    require(sameLines(document.FileLines, before), "a refusal changed the file's lines");
    return 0;
  }
  require(replacedEnd >= 0, "a block without a place to go was put in");
  const LineList& after = document.FileLines;
  require(document.BlockEnd - document.BlockStart + 1 == document.BlockLines.count(),
          "the bounds do not hold the block");
  for (int i = 0; i < document.BlockStart; ++i) {
    require(i < before.count() && after[i] == before[i], "a line before the block changed");
  }
  for (int i = 0; i < document.BlockLines.count(); ++i) {
    require(after[document.BlockStart + i] == document.BlockLines[i], "the block is not in place");
  }
  require(tailOf(after, document.BlockEnd + 1) == tailOf(before, replacedEnd + 1),
          "a line after the block changed");
  ScriptDocument again;
  again.FileLines = after;
  again.MissionLabel = label;
  try {
    cutOutBlock(again);
  } catch (const EditorError& error) {
    fail(std::string("the block put in cannot be cut out again: ") + error.what());
  }
  require(again.BlockStart == document.BlockStart, "the block cut out again lies elsewhere");
  require(sameLines(again.BlockLines, document.BlockLines), "the block cut out again differs");
  return 0;
}
