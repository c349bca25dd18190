/*
 * Turns the lines of a script block into value texts. The Start values come from a fixed range at
 * the top of the block, the angle from the lines before its marker, and a checkpoint's values from
 * the lines just before its number line. Values pass through valueOfLine, which joins a number to
 * the sign held on the line after it.
 */
#include "script/checkpoint_values.h"

#include "script/checkpoint_list.h"
#include "script/script_layout.h"
#include "text/text_compare.h"
#include "text/whole_number.h"

namespace pennaril {

namespace {

constexpr int kStartRecordLines = 8;
constexpr int kRecordLinesBeforeNumber = 7;

// Line `j`'s value goes to the first of X, Y and Z that is still empty.
void takeValue(PointValues& point, const LineList& block, int j) {
  // The sign stands on line j + 1, so a value on the block's last line is skipped. A negative j
  // comes up when a number line stands fewer than seven lines into the block.
  if (j < 0 || j + 1 >= block.count() || !contains(block[j], "PushF")) return;
  const std::string shown = valueOfLine(block, j).shown();
  std::string& target = point.x.empty() ? point.x : point.y.empty() ? point.y : point.z;
  target = shown;
}

}  // namespace

LineValue valueOfLine(const LineList& block, int j) {
  return {textFromCharacter(block[j], kNumberColumn), block[j + 1] == "NegF"};
}

PointValues startValues(const LineList& block) {
  PointValues start;
  for (int j = 0; j < kStartRecordLines; ++j) takeValue(start, block, j);
  return start;
}

std::string angleText(const LineList& block) {
  const int marker = block.find("PushS 7871");
  for (int j = marker - 2; marker >= 0 && j <= marker - 1; ++j) {
    if (j >= 0 && contains(block[j], "PushF")) return valueOfLine(block, j).shown();
  }
  return {};
}

PointValues recordValues(const LineList& block, int numberLine) {
  PointValues at;
  for (int j = numberLine - kRecordLinesBeforeNumber; j <= numberLine - 1; ++j) {
    takeValue(at, block, j);
  }
  return at;
}

MissionValues readMissionValues(const LineList& block) {
  MissionValues values;
  values.start = startValues(block);
  values.angle = angleText(block);
  for (int i = 1; i + 1 < block.count(); ++i) {
    if (!isNumberLine(block, i)) continue;
    // The entry is the list's size before the push plus one, so records numbered 7 and 9 become
    // entries 1 and 2.
    values.checkpoints.push_back({static_cast<int>(values.checkpoints.size()) + 1,
                                  readWholeNumber(textFromCharacter(block[i], kNumberColumn)),
                                  recordValues(block, i)});
  }
  return values;
}

}  // namespace pennaril
