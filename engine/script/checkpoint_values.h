// Reading the values of a block's Start record and checkpoint records as the
// fields show them, without selecting anything.
#pragma once

#include <string>
#include <vector>

#include "text/line_list.h"

namespace pennaril {

// A value line as a field shows it: the text from character 7, with a
// leading "-" when the next line is exactly "NegF".
struct LineValue {
  std::string magnitude;
  bool negative = false;
  std::string shown() const { return negative ? "-" + magnitude : magnitude; }
};

// Reads line `j` and the line after it.
LineValue valueOfLine(const LineList& block, int j);

struct PointValues {
  std::string x, y, z;
};

struct CheckpointValues {
  int entry;   // its position in the checkpoint list
  int number;  // the record number its number line holds
  PointValues at;
};

struct MissionValues {
  PointValues start;
  std::string angle;
  std::vector<CheckpointValues> checkpoints;
};

// The Start record's values: the first three value lines among the block's first eight lines.
PointValues startValues(const LineList& block);
// The turning angle: the value line before the angle marker, or two before
// it with "NegF" between; empty without one.
std::string angleText(const LineList& block);
// A checkpoint record's values: the value lines among the seven lines before its number line.
PointValues recordValues(const LineList& block, int numberLine);

// The values of the block, found by the rules the selection uses: the first
// three value lines of the block's first eight lines for the Start record,
// the line before the angle marker (or two before, "NegF" between) for the
// angle, and the value lines among the seven lines before each number line.
// Raises IntegerTextError for a number line that holds no whole number.
MissionValues readMissionValues(const LineList& block);

}  // namespace pennaril
