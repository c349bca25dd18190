/*
 * Finds the lines of a block that hold its route and rewrites them. routeLines gathers the
 * positions, using recordAt for the extent of each checkpoint record, and reorderedBlock builds a
 * new block from them. Positions are plain indexes into the block they were read from, so they
 * must be used with that same block and read again once lines have been added or removed.
 * withValues also returns a new block, while recountRecords and renumberRecords replace lines in
 * place without changing how many there are.
 */
#include "script/route_records.h"

#include <algorithm>

#include "script/block_room.h"
#include "script/checkpoint_list.h"
#include "script/script_layout.h"
#include "text/text_compare.h"

namespace pennaril {

namespace {

constexpr std::string_view kAngleMarker = "PushS 7871";
constexpr std::string_view kCountMarker = "PushS 7861";
constexpr std::string_view kRecordEnd = "ArrayImplode";
constexpr int kStartRecordLines = 8;
// Three values, each with a "NegF" below it, and one "PushD 3" make seven lines, the most that
// newRecordLines writes ahead of the number.
constexpr int kRecordLinesBeforeNumber = 7;

// The block's last line never counts as a value line. Negative indexes are accepted because the
// search above the angle marker can start before the block.
bool isValueLine(const LineList& block, int j) {
  return j >= 0 && j + 1 < block.count() && contains(block[j], "PushF");
}

// The first value line goes to X, the second to Y, every later one to Z,
// as the selection fills the fields.
void takeValueLine(std::array<int, 3>& value, int j) {
  if (value[0] < 0) {
    value[0] = j;
  } else if (value[1] < 0) {
    value[1] = j;
  } else {
    value[2] = j;
  }
}

constexpr std::string_view kRouteUnchanged = "the route was not changed";

[[noreturn]] void recordDoesNotEnd(int line, std::string_view outcome) {
  throw RecordLayoutError("The checkpoint record at line " + std::to_string(line + 1) +
                          " does not end with \"ArrayImplode\" within " +
                          std::to_string(kLongestRecordLines) + " lines; " + std::string(outcome));
}

void appendLines(LineList& out, const LineList& block, int first, int last) {
  for (int i = first; i <= last; ++i) out.add(block[i]);
}

}  // namespace

int startMarkers(const LineList& block) {
  int markers = 0;
  for (int i = 0; i < std::min(kStartMarkerLines, block.count()); ++i) {
    markers += contains(block[i], kStartMarker) ? 1 : 0;
  }
  return markers;
}

RouteLines routeLines(const LineList& block) {
  RouteLines lines;
  for (int j = 0; j < std::min(kStartRecordLines, block.count()); ++j) {
    if (isValueLine(block, j)) takeValueLine(lines.start, j);
  }
  const int angleMarker = block.find(kAngleMarker);
  // A "NegF" may stand between the angle and its marker, so the value is one or two lines above
  // it.
  for (int j = angleMarker - 2; angleMarker >= 0 && j <= angleMarker - 1; ++j) {
    if (isValueLine(block, j)) {
      lines.angle = j;
      break;
    }
  }
  const int countMarker = block.find(kCountMarker);
  lines.countLine = countMarker >= 1 ? countMarker - 1 : -1;
  int previousLast = -1;
  for (int i = 1; i + 1 < block.count(); ++i) {
    if (!isNumberLine(block, i)) continue;
    // One badly laid out record ends the whole reading with an exception, so a caller never gets a
    // partial list of records.
    const RecordLines record = recordAt(block, i, kRouteUnchanged);
    // Records that share lines cannot be moved apart.
    if (record.first <= previousLast) recordDoesNotEnd(i, kRouteUnchanged);
    previousLast = record.last;
    lines.records.push_back(record);
  }
  return lines;
}

RecordLines recordAt(const LineList& block, int numberLine, std::string_view outcome) {
  RecordLines record;
  record.numberLine = numberLine;
  record.first = -1;
  // A record without negative values has only four lines before its number, so this window can
  // reach three lines into whatever precedes it. After a record written by newRecordLines those
  // are "LocalVar", "ArrayRef" and "ArrayImplode", none of them a value line.
  for (int j = std::max(0, numberLine - kRecordLinesBeforeNumber); j < numberLine; ++j) {
    if (!isValueLine(block, j)) continue;
    if (record.first < 0) record.first = j;
    takeValueLine(record.value, j);
  }
  if (record.first < 0) recordDoesNotEnd(numberLine, outcome);
  record.last = -1;
  for (int k = record.first; k < block.count() && k < record.first + kLongestRecordLines; ++k) {
    if (block[k] == kRecordEnd) {
      record.last = k;
      break;
    }
  }
  // Catches both a closing line that was not found, still -1, and one that comes before the number
  // line.
  if (record.last < numberLine) recordDoesNotEnd(record.first, outcome);
  return record;
}

int newRecordLineCount(const PointValues& at) {
  // Three "PushF" lines and the seven fixed lines that newRecordLines appends; the two functions
  // must change together. A record at "-5", "0", "2" takes 11.
  int lines = 10;
  for (const std::string* value : {&at.x, &at.y, &at.z}) lines += value->starts_with('-') ? 1 : 0;
  return lines;
}

std::vector<std::string> newRecordLines(const PointValues& at, long long number) {
  std::vector<std::string> lines;
  for (const std::string* value : {&at.x, &at.y, &at.z}) {
    const bool negative = value->starts_with('-');
    // The sign moves to a line of its own: "-12,5" becomes "PushF 12,5" followed by "NegF".
    lines.push_back("PushF " + value->substr(negative ? 1 : 0));
    if (negative) lines.emplace_back("NegF");
  }
  lines.insert(lines.end(), {"PushD 3", "PushD " + std::to_string(number), "PushD 3", "PushS 5887",
                             "LocalVar", "ArrayRef", std::string(kRecordEnd)});
  return lines;
}

// The indexes in `order` are used unchecked and must be valid for `lines.records`. A record
// missing from `order` is left out of the result, which makes room for deletion as well as moving.
LineList reorderedBlock(const LineList& block, const RouteLines& lines,
                        const std::vector<std::size_t>& order,
                        const std::vector<InsertedRecord>& inserted) {
  const auto& records = lines.records;
  LineList out;
  // A unit is a record of the block (its index) or an inserted one (its lines).
  struct Unit {
    // Exactly one of the two pointers is set. They point into the caller's arguments, which
    // outlive the units.
    const RecordLines* record = nullptr;
    const std::vector<std::string>* lines = nullptr;
  };
  std::vector<Unit> units;
  // Runs one step past the last record so that a position equal to order.size() appends. Larger
  // positions match no step and add nothing; records inserted at the same position keep their
  // given order.
  for (std::size_t k = 0; k <= order.size(); ++k) {
    for (const InsertedRecord& record : inserted) {
      if (record.position == k) units.push_back({nullptr, &record.lines});
    }
    if (k < order.size()) units.push_back({&records[order[k]], nullptr});
  }
  const auto emit = [&](const Unit& unit) {
    if (unit.record) {
      appendLines(out, block, unit.record->first, unit.record->last);
    } else {
      for (const std::string& line : *unit.lines) out.add(line);
    }
  };
  if (records.empty()) {
    // The block's first record goes where Add puts one: before the count line.
    const int before = lines.countLine >= 0 ? lines.countLine : block.count() - 1;
    // Without a count line the new records go in just ahead of the block's last line.
    appendLines(out, block, 0, before - 1);
    for (const Unit& unit : units) emit(unit);
    appendLines(out, block, before, block.count() - 1);
    return out;
  }
  appendLines(out, block, 0, records.front().first - 1);
  // Gaps belong to places, not to records. With A, gap 1, B, gap 2, C and order C, A, B the result
  // is C, gap 1, A, gap 2, B. A fourth unit would follow the third directly.
  for (std::size_t k = 0; k < units.size(); ++k) {
    emit(units[k]);
    // The lines between two records stay between the records at those places.
    if (k + 1 < records.size()) {
      appendLines(out, block, records[k].last + 1, records[k + 1].first - 1);
    }
  }
  // With fewer records than before, the lines between the old ones still stay.
  for (std::size_t k = units.size(); k + 1 < records.size(); ++k) {
    appendLines(out, block, records[k].last + 1, records[k + 1].first - 1);
  }
  appendLines(out, block, records.back().last + 1, block.count() - 1);
  return out;
}

LineList withValues(const LineList& block, std::vector<NewValue> values) {
  // Sorting lets one pass over the block meet the values in turn. Each line may be given only
  // once: a second value for the same line would never match and would hold back all those after
  // it.
  std::sort(values.begin(), values.end(),
            [](const NewValue& a, const NewValue& b) { return a.line < b.line; });
  LineList out;
  std::size_t next = 0;
  for (int i = 0; i < block.count(); ++i) {
    if (next >= values.size() || values[next].line != i) {
      out.add(block[i]);
      continue;
    }
    const std::string& shown = values[next++].shown;
    const bool negative = shown.starts_with('-');
    out.add("PushF " + shown.substr(negative ? 1 : 0));
    if (negative) out.add("NegF");
    // Skipping the old sign keeps it from being doubled or left behind: "PushF 5", "NegF" shown
    // anew as "7" becomes just "PushF 7".
    if (i + 1 < block.count() && block[i + 1] == "NegF") ++i;  // the old sign goes
  }
  return out;
}

void recountRecords(LineList& block) {
  const int marker = block.find(kCountMarker);
  // A marker that is absent or on the first line has no count line before it to write to.
  if (marker < 1) return;
  int records = 0;
  for (int k = 1; k + 1 < block.count(); ++k) records += isNumberLine(block, k) ? 1 : 0;
  block.put(marker - 1, "PushD " + std::to_string(records));
}

// Each number replaces its line one for one, so positions read earlier still hold. Numbers start
// at 0; routeOfValues adds 1 for the captions.
void renumberRecords(LineList& block) {
  int number = 0;
  for (int k = 1; k + 1 < block.count(); ++k) {
    if (isNumberLine(block, k)) block.put(k, "PushD " + std::to_string(number++));
  }
  recountRecords(block);
}

}  // namespace pennaril
