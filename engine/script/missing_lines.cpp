/*
 * Builds the errors and message texts for a mission block that lacks an expected line or is cut
 * short. The functions return their errors and leave the throwing to the caller. Each error's
 * message opens with theMission, which finds the mission's name from its label, and the positions
 * come from the caller.
 */
#include "script/missing_lines.h"

#include "script/script_layout.h"

namespace pennaril {

namespace {

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string theMission(std::string_view label) {
  return "The mission " + quoted(missionNameOfLabel(label));
}

}  // namespace

std::string missionNameOfLabel(std::string_view label) {
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    if (missionLabel(static_cast<int>(k)) == label) return std::string(kMissionNames[k]);
  }
  // A label that belongs to no known mission stands in for the name, so the message still says
  // which block is meant.
  return std::string(label);
}

MissingLineError missingLabelLine(std::string_view label, bool looksLikeUtf16) {
  // The label was not found, so there is no line to point at and the index is -1.
  return MissingLineError(-1, theMission(label) + " has no label line " + quoted(label) +
                                  " in this file." +
                                  (looksLikeUtf16 ? " " + utf16WithoutMarkNotice() : ""));
}

std::string utf16WithoutMarkNotice() {
  return "The file looks like UTF-16 without a byte-order mark: it is read as ANSI text, so "
         "add the mark (save it as UTF-16 with a byte-order mark) to edit it.";
}

std::string beforeNextLabel(int nextMission, long long nextIndex) {
  return "before the label " + quoted(missionLabel(nextMission)) + " of mission " +
         std::string(kMissionNames[static_cast<std::size_t>(nextMission)]) + " at line " +
         std::to_string(nextIndex + 1);
}

BlockCutOutError blockRunsIntoNext(std::string_view label, int nextMission, long long nextIndex) {
  return BlockCutOutError(theMission(label) + " has no end line " + quoted(kBlockEndLine) + " " +
                          beforeNextLabel(nextMission, nextIndex) + ".");
}

MissingLineError missingEndLine(std::string_view label, long long index) {
  return MissingLineError(index, theMission(label) + " has no end line " + quoted(kBlockEndLine) +
                                     " after its label line " + quoted(label) + " in this file.");
}

MissingLineError missingBlockLine(std::string_view label, std::string_view what,
                                  std::string_view line, long long index) {
  return MissingLineError(index, theMission(label) + " has no " + std::string(what) + " line " +
                                     quoted(line) + " in its block.");
}

MissingLineError blockTooShort(std::string_view label, int lineCount) {
  // The line count serves as the index just past the block's end: a block of 5 lines has indexes 0
  // to 4, and the error carries 5.
  return MissingLineError(lineCount, theMission(label) + " has a block of only " +
                                         std::to_string(lineCount) +
                                         " lines, too few to hold its Start record.");
}

}  // namespace pennaril
