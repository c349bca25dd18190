// Where a block keeps its route: the Start record's value lines, the turning
// angle's line, and each checkpoint record as a run of lines from its X line
// to its closing "ArrayImplode". Commands that change the route's order move
// whole records between these places and leave every other line alone.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "script/checkpoint_values.h"
#include "text/errors.h"
#include "text/line_list.h"

namespace pennaril {

// One checkpoint record: its X line, its closing line, its number line, and
// its X, Y and Z lines (the first three value lines before the number line).
struct RecordLines {
  int first = 0, last = 0, numberLine = 0;
  std::array<int, 3> value{-1, -1, -1};
};

struct RouteLines {
  // The Start record's X, Y and Z lines, -1 for one the block lacks.
  std::array<int, 3> start{-1, -1, -1};
  // The turning angle's line, -1 without one.
  int angle = -1;
  std::vector<RecordLines> records;  // in block order
  // Where a record goes when the block has none: before the count line.
  int countLine = -1;
};

// A block whose records cannot be moved as a whole: one whose coordinate
// lines or closing "ArrayImplode" are not where a record has them.
class RecordLayoutError : public EditorError {
 public:
  using EditorError::EditorError;
};

// How many Start markers stand among the block's first lines.
int startMarkers(const LineList& block);

// The record whose number line is `numberLine`: its X line, the first value
// line among the seven before the number line, through the first
// "ArrayImplode" within 13 lines of it. A record laid out otherwise raises
// RecordLayoutError, its message ending with `outcome` ("nothing was deleted").
RecordLines recordAt(const LineList& block, int numberLine, std::string_view outcome);

// The route's lines in a block without tags. Raises RecordLayoutError for a
// record that does not end with "ArrayImplode" within its 13 lines after its
// number line's coordinates, or that runs into the next.
RouteLines routeLines(const LineList& block);

// The lines of a new checkpoint record at `at` (values as the fields show
// them, a leading "-" written as "NegF" below), numbered `number`.
std::vector<std::string> newRecordLines(const PointValues& at, long long number);
// How many lines that record takes: ten, and a "NegF" for each negative value.
int newRecordLineCount(const PointValues& at);

// The block with the checkpoint records put back in `order` (indexes into
// `lines.records`), each `inserted` record placed before the record that
// stands at `position` in the new order (or after the last), every other
// line where it was.
struct InsertedRecord {
  std::size_t position = 0;
  std::vector<std::string> lines;
};
LineList reorderedBlock(const LineList& block, const RouteLines& lines,
                        const std::vector<std::size_t>& order,
                        const std::vector<InsertedRecord>& inserted = {});

// The block with the value lines at the given indexes written anew: "PushF "
// and the magnitude, and "NegF" below for a value shown with a leading "-"
// (a "NegF" that stood there already goes, or stays, with the sign).
struct NewValue {
  int line = 0;
  std::string shown;
};
LineList withValues(const LineList& block, std::vector<NewValue> values);

// Sets the count line, the line before the count marker, to the number of
// records, where the block has one: the count the game reads follows the records.
void recountRecords(LineList& block);

// Sets the record numbers 0, 1, 2 ... in block order, and the count line.
void renumberRecords(LineList& block);

}  // namespace pennaril
