// A block's end line is looked for only within a fixed number of lines after
// its label line, so a block may never grow past that: Add and an import of
// checkpoints are refused before anything changes.
#pragma once

#include <string>
#include <vector>

#include "script/script_document.h"
#include "text/errors.h"

namespace pennaril {

// The longest a checkpoint record gets: ten lines and a "NegF" line for each
// negative coordinate. Add makes room for that much, whatever is typed later.
inline constexpr int kLongestRecordLines = 13;

// A block that cannot take the checkpoints asked for. The message says how
// many more fit.
class BlockRoomError : public EditorError {
 public:
  BlockRoomError(const std::string& missionLabel, int fitting, int wanted);
};

// How many of the records, with these line counts in this order, Add can put
// into the block one after another.
int checkpointsThatFit(const ScriptDocument& document, const std::vector<int>& recordLines);

// Raises BlockRoomError unless `recordLines.size()` more records fit.
void checkRoomForCheckpoints(const ScriptDocument& document, const std::vector<int>& recordLines);
// The same for a block of `blockLines` lines labelled `missionLabel`.
void checkRoomForCheckpoints(const std::string& missionLabel, int blockLines,
                             const std::vector<int>& recordLines);

// Raises BlockRoomError unless the block takes one more record at its longest.
void checkRoomForCheckpoint(const ScriptDocument& document);

}  // namespace pennaril
