#include "script/script_document.h"

#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "text/errors.h"

namespace pennaril {

void cutOutBlock(ScriptDocument& document) {
  document.BlockWhole = false;
  const LineList& file = document.FileLines;
  document.BlockStart = file.find(document.MissionLabel);
  if (document.BlockStart < 0) {
    throw missingLabelLine(document.MissionLabel, file.looksLikeUtf16WithoutMark());
  }
  const int own = missionOfLabelLine(document.MissionLabel);
  const long long last = static_cast<long long>(document.BlockStart) + kEndSearchLines;
  bool found = false;
  // Reading past either end of the file stops the search with the index error.
  for (long long i = document.BlockStart; i <= last; ++i) {
    if (i >= file.count()) throw missingEndLine(document.MissionLabel, i);
    const std::string_view line = file[static_cast<int>(i)];
    if (line == kBlockEndLine) {
      document.BlockEnd = static_cast<int>(i);
      found = true;
      break;
    }
    // Every block ends with the same end line: a block that lacks its own
    // would take the next mission's, so another label line ends the search.
    const int other = i > document.BlockStart ? missionOfLabelLine(line) : -1;
    if (other >= 0 && other != own) throw blockRunsIntoNext(document.MissionLabel, other, i);
  }
  if (!found) {
    throw BlockCutOutError("The mission block \"" + document.MissionLabel +
                           "\" has no end line \"" + std::string(kBlockEndLine) + "\" within the " +
                           std::to_string(kEndSearchLines) + " lines after its label line");
  }
  for (int i = document.BlockStart; i <= document.BlockEnd; ++i) document.BlockLines.add(file[i]);
  document.BlockWhole = true;
}

bool hasPendingChange(const ScriptDocument& document) {
  return document.BlockLines.text() != document.SnapshotLines.text();
}

}  // namespace pennaril
