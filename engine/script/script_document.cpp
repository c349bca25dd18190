#include "script/script_document.h"

#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "text/errors.h"

namespace pennaril {

namespace {

// The end line of the block labelled `label` whose label line is `start`:
// the first exact end line within the search, before another mission's label line.
int endLineOfBlock(const LineList& file, int start, const std::string& label) {
  const int own = missionOfLabelLine(label);
  const long long last = static_cast<long long>(start) + kEndSearchLines;
  // Reading past either end of the file stops the search with the index error.
  for (long long i = start; i <= last; ++i) {
    if (i >= file.count()) throw missingEndLine(label, i);
    const std::string_view line = file[static_cast<int>(i)];
    if (line == kBlockEndLine) return static_cast<int>(i);
    // Every block ends with the same end line: a block that lacks its own
    // would take the next mission's, so another label line ends the search.
    const int other = i > start ? missionOfLabelLine(line) : -1;
    if (other >= 0 && other != own) throw blockRunsIntoNext(label, other, i);
  }
  throw BlockCutOutError("The mission block \"" + label + "\" has no end line \"" +
                         std::string(kBlockEndLine) + "\" within the " +
                         std::to_string(kEndSearchLines) + " lines after its label line");
}

}  // namespace

void cutOutBlock(ScriptDocument& document) {
  document.BlockWhole = false;
  const LineList& file = document.FileLines;
  document.BlockStart = file.find(document.MissionLabel);
  if (document.BlockStart < 0) {
    throw missingLabelLine(document.MissionLabel, file.looksLikeUtf16WithoutMark());
  }
  document.BlockEnd = endLineOfBlock(file, document.BlockStart, document.MissionLabel);
  for (int i = document.BlockStart; i <= document.BlockEnd; ++i) document.BlockLines.add(file[i]);
  document.BlockWhole = true;
}

std::array<std::optional<LineList>, kMissionNames.size()> everyBlock(const LineList& file) {
  std::array<int, kMissionNames.size()> starts;
  starts.fill(-1);
  std::size_t found = 0;
  for (int i = 0; i < file.count() && found < starts.size(); ++i) {
    const int mission = missionOfLabelLine(file[i]);
    if (mission >= 0 && starts[static_cast<std::size_t>(mission)] < 0) {
      starts[static_cast<std::size_t>(mission)] = i;
      ++found;
    }
  }
  std::array<std::optional<LineList>, kMissionNames.size()> blocks;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    if (starts[k] < 0) continue;
    try {
      const int end = endLineOfBlock(file, starts[k], missionLabel(static_cast<int>(k)));
      LineList& block = blocks[k].emplace();
      for (int i = starts[k]; i <= end; ++i) block.add(file[i]);
    } catch (const EditorError&) {
      // left out, as cutOutBlock refuses it
    }
  }
  return blocks;
}

LineList wholeFileOf(const ScriptDocument& document) {
  if (!document.Around) return document.FileLines;
  LineList whole;
  whole.loadFromBytes(document.Around->fileBytes(), document.FilePath);
  // The block as read, replaced by the block as last written back.
  const int first = document.Around->firstLine();
  whole.replaceLines(first, first + document.Around->lines().count() - 1, document.FileLines);
  return whole;
}

void loadWholeFile(ScriptDocument& document) {
  if (!document.Around) return;
  LineList whole = wholeFileOf(document);
  const int first = document.Around->firstLine();
  document.FileLines = std::move(whole);
  document.BlockStart += first;
  document.BlockEnd += first;
  document.Around.reset();
}

bool hasPendingChange(const ScriptDocument& document) {
  return document.BlockLines.text() != document.SnapshotLines.text();
}

}  // namespace pennaril
