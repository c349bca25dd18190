/*
 * Works out how many more checkpoint records a block can take before its end line passes the last
 * line where it is still looked for, and raises an error when too few fit. The checks for a
 * document, a bare line count and a single record share one count, and none of them changes the
 * block.
 */
#include "script/block_room.h"

#include "script/script_layout.h"

namespace pennaril {

BlockRoomError::BlockRoomError(const std::string& missionLabel, int fitting, int wanted)
    : EditorError("The mission block \"" + missionLabel + "\" has room for " +
                  std::to_string(fitting) + " more checkpoint" + (fitting == 1 ? "" : "s") +
                  ", not " + std::to_string(wanted) + ": its end line must stay within the " +
                  std::to_string(kEndSearchLines) + " lines after its label line") {}

namespace {

int fittingInLines(int blockLines, const std::vector<int>& recordLines) {
  // The end line is the block's last line; it may stand at most this far after the label.
  long long endLine = blockLines - 1;
  int fitting = 0;
  for (const int lines : recordLines) {
    // Each record needs room for the longest form but uses up only its own lines: with 20 lines
    // left, a first record of 10 fits, and a second is refused because 10 is less than 13.
    if (endLine + kLongestRecordLines > kEndSearchLines) break;
    endLine += lines;
    ++fitting;
  }
  return fitting;
}

}  // namespace

int checkpointsThatFit(const ScriptDocument& document, const std::vector<int>& recordLines) {
  return fittingInLines(document.BlockLines.count(), recordLines);
}

void checkRoomForCheckpoints(const std::string& missionLabel, int blockLines,
                             const std::vector<int>& recordLines) {
  const int fitting = fittingInLines(blockLines, recordLines);
  const int wanted = static_cast<int>(recordLines.size());
  if (fitting < wanted) throw BlockRoomError(missionLabel, fitting, wanted);
}

void checkRoomForCheckpoints(const ScriptDocument& document, const std::vector<int>& recordLines) {
  checkRoomForCheckpoints(document.MissionLabel, document.BlockLines.count(), recordLines);
}

void checkRoomForCheckpoint(const ScriptDocument& document) {
  checkRoomForCheckpoints(document, {kLongestRecordLines});
}

}  // namespace pennaril
