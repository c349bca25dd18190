#include "script/block_into_script.h"

#include <utility>

#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "text/errors.h"

namespace pennaril {

bool holdsScript(const LineList& file) {
  for (int i = 0; i < file.count(); ++i) {
    if (missionOfLabelLine(file[i]) >= 0) return true;
  }
  return false;
}

namespace {

// The index of the last exact end line in `file`; -1 when it has none.
int lastEndLine(const LineList& file) {
  for (int i = file.count() - 1; i >= 0; --i) {
    if (file[i] == kBlockEndLine) return i;
  }
  return -1;
}

}  // namespace

void putBlockIntoScript(ScriptDocument& document) {
  if (missionOfLabelLine(document.MissionLabel) < 0) {
    throw missingLabelLine(document.MissionLabel);
  }
  int first = 0;
  if (document.FileLines.find(document.MissionLabel) >= 0) {
    // The block the file has is found as Open finds it; the lines it cuts
    // out are not wanted, only where they lie.
    ScriptDocument found;
    found.MissionLabel = document.MissionLabel;
    found.FileLines = std::move(document.FileLines);
    try {
      cutOutBlock(found);
      found.FileLines.replaceLines(found.BlockStart, found.BlockEnd, document.BlockLines);
    } catch (...) {
      document.FileLines = std::move(found.FileLines);
      throw;
    }
    document.FileLines = std::move(found.FileLines);
    first = found.BlockStart;
  } else {
    const int end = lastEndLine(document.FileLines);
    if (end < 0) {
      throw BlockCutOutError("The file holds no mission block ending in \"" +
                             std::string(kBlockEndLine) + "\", so the new block \"" +
                             document.MissionLabel + "\" has no block to follow");
    }
    // The end line is replaced by itself with the block after it.
    LineList endAndBlock;
    endAndBlock.add(kBlockEndLine);
    for (int i = 0; i < document.BlockLines.count(); ++i) endAndBlock.add(document.BlockLines[i]);
    document.FileLines.replaceLines(end, end, endAndBlock);
    first = end + 1;
  }
  document.BlockStart = first;
  document.BlockEnd = first + document.BlockLines.count() - 1;
  document.BlockWhole = true;
  ++document.FileChanges;
}

}  // namespace pennaril
