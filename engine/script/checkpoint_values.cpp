#include "checkpoint_values.h"

#include "checkpoint_list.h"
#include "script_layout.h"
#include "text_compare.h"
#include "whole_number.h"

namespace pennaril {

namespace {

constexpr int kStartRecordLines = 8;
constexpr int kRecordLinesBeforeNumber = 7;

// Line `j`'s value goes to the first of X, Y and Z that is still empty.
void takeValue(PointValues& point, const LineList& block, int j) {
  if (j < 0 || j + 1 >= block.count() || !contains(block[j], "PushF")) return;
  const std::string shown = valueOfLine(block, j).shown();
  std::string& target = point.x.empty() ? point.x : point.y.empty() ? point.y : point.z;
  target = shown;
}

}  // namespace

LineValue valueOfLine(const LineList& block, int j) {
  return {textFromCharacter(block[j], kNumberColumn), block[j + 1] == "NegF"};
}

MissionValues readMissionValues(const LineList& block) {
  MissionValues values;
  for (int j = 0; j < kStartRecordLines; ++j) takeValue(values.start, block, j);
  const int marker = block.find("PushS 7871");
  for (int j = marker - 2; marker >= 0 && j <= marker - 1; ++j) {
    if (j >= 0 && contains(block[j], "PushF") && values.angle.empty()) {
      values.angle = valueOfLine(block, j).shown();
    }
  }
  for (int i = 1; i + 1 < block.count(); ++i) {
    if (!isNumberLine(block, i)) continue;
    CheckpointValues checkpoint{static_cast<int>(values.checkpoints.size()) + 1,
                                readWholeNumber(textFromCharacter(block[i], kNumberColumn)),
                                {}};
    for (int j = i - kRecordLinesBeforeNumber; j <= i - 1; ++j) takeValue(checkpoint.at, block, j);
    values.checkpoints.push_back(checkpoint);
  }
  return values;
}

}  // namespace pennaril
