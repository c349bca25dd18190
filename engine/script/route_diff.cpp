#include "script/route_diff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "script/checkpoint_list.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/text_compare.h"

namespace pennaril {

namespace {

constexpr int kStartRecordLines = 8;
constexpr int kRecordLinesBeforeNumber = 7;
constexpr int kRecordLinesAfterNumber = 13;

// The lines compared, as views into their lists.
using Lines = std::vector<std::string_view>;

// The lines matched and the differing ones counted: in each stretch between
// two matched lines, the larger of its number of old and of new lines (a
// line changed, inserted or deleted counts once). A fingerprint per line
// ends most comparisons of two differing lines without reading them.
int differingLines(const Lines& before, const Lines& after) {
  const auto prints = [](const Lines& lines) {
    std::vector<std::uint64_t> all;
    all.reserve(lines.size());
    for (const std::string_view line : lines) all.push_back(std::hash<std::string_view>{}(line));
    return all;
  };
  const std::vector<std::uint64_t> oldPrints = prints(before), newPrints = prints(after);
  const auto same = [&](int i, int j) {
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
    return oldPrints[a] == newPrints[b] && before[a] == after[b];
  };
  const int n = static_cast<int>(before.size()), m = static_cast<int>(after.size());
  SequenceMatch match = matchSequences(n, m, same);
  match.pairs.emplace_back(n, m);
  int counted = 0, i = 0, j = 0;
  for (const auto& [matchedI, matchedJ] : match.pairs) {
    counted += std::max(matchedI - i, matchedJ - j);
    i = matchedI + 1;
    j = matchedJ + 1;
  }
  return counted;
}

Lines viewsOf(const LineList& lines, const std::vector<bool>* leftOut = nullptr) {
  Lines views;
  for (int i = 0; i < lines.count(); ++i) {
    if (!leftOut || !(*leftOut)[static_cast<std::size_t>(i)]) views.push_back(lines[i]);
  }
  return views;
}

// Where a block keeps the values readMissionValues reads, found by the same
// rules: the value lines (each with the "NegF" below it) of the Start and
// the angle, and of each checkpoint record with the record's whole run of
// lines, from its first value line through the first "ArrayImplode" within
// 13 lines after its number line.
struct ValueLines {
  std::vector<int> values;                   // every value line and "NegF" of an entry
  std::vector<std::pair<int, int>> records;  // each checkpoint's first and last line
};

void addValueLine(ValueLines& found, const LineList& block, int j) {
  found.values.push_back(j);
  if (block[j + 1] == "NegF") found.values.push_back(j + 1);
}

// The first three value lines among lines first..last; the first of them, or -1.
int takeValueLines(ValueLines& found, const LineList& block, int first, int last) {
  int taken = 0, firstTaken = -1;
  for (int j = std::max(first, 0); j <= last && taken < 3; ++j) {
    if (j + 1 >= block.count() || !contains(block[j], "PushF")) continue;
    addValueLine(found, block, j);
    if (taken++ == 0) firstTaken = j;
  }
  return firstTaken;
}

ValueLines valueLines(const LineList& block) {
  ValueLines found;
  takeValueLines(found, block, 0, kStartRecordLines - 1);
  const int marker = block.find("PushS 7871");
  for (int j = marker - 2; marker >= 0 && j <= marker - 1; ++j) {
    if (j >= 0 && contains(block[j], "PushF")) {
      addValueLine(found, block, j);
      break;
    }
  }
  for (int i = 1; i + 1 < block.count(); ++i) {
    if (!isNumberLine(block, i)) continue;
    const int first = takeValueLines(found, block, i - kRecordLinesBeforeNumber, i - 1);
    int last = i;
    for (int j = i + 1; j <= i + kRecordLinesAfterNumber && j < block.count(); ++j) {
      if (block[j] == "ArrayImplode") {
        last = j;
        break;
      }
    }
    found.records.emplace_back(first >= 0 ? first : i, last);
  }
  return found;
}

bool samePoint(const PointValues& a, const PointValues& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

void addAxisChanges(std::vector<RouteChange>& changes, bool start, int number,
                    const PointValues& before, const PointValues& after) {
  const std::array<std::pair<const char*, const std::string PointValues::*>, 3> axes = {
      {{"X", &PointValues::x}, {"Y", &PointValues::y}, {"Z", &PointValues::z}}};
  for (const auto& [axis, value] : axes) {
    if (before.*value == after.*value) continue;
    RouteChange change;
    change.start = start;
    change.number = number;
    change.axis = axis;
    change.before = before.*value;
    change.after = after.*value;
    changes.push_back(change);
  }
}

// The checkpoints matched by their values; each stretch between two matched
// ones pairs up by place as changes, and what is left of the longer side is
// inserted or deleted. The records of those are marked in `oldRecord` and
// `newRecord`.
void checkpointChanges(const MissionValues& before, const MissionValues& after,
                       std::vector<RouteChange>& changes, std::vector<bool>& oldRecord,
                       std::vector<bool>& newRecord) {
  const auto& a = before.checkpoints;
  const auto& b = after.checkpoints;
  const auto same = [&](int i, int j) {
    return samePoint(a[static_cast<std::size_t>(i)].at, b[static_cast<std::size_t>(j)].at);
  };
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  SequenceMatch match = matchSequences(n, m, same);
  match.pairs.emplace_back(n, m);
  // A record deleted from OLD or inserted into NEW, numbered as there.
  const auto whole = [&](ChangeKind kind, int k, const std::vector<CheckpointValues>& records,
                         std::vector<bool>& told) {
    RouteChange change;
    change.kind = kind;
    change.number = k + 1;
    change.values = records[static_cast<std::size_t>(k)].at;
    changes.push_back(change);
    told[static_cast<std::size_t>(k)] = true;
  };
  int i = 0, j = 0;
  for (const auto& [matchedI, matchedJ] : match.pairs) {
    for (; i < matchedI && j < matchedJ; ++i, ++j) {
      addAxisChanges(changes, false, j + 1, a[static_cast<std::size_t>(i)].at,
                     b[static_cast<std::size_t>(j)].at);
    }
    for (; i < matchedI; ++i) whole(ChangeKind::Deleted, i, a, oldRecord);
    for (; j < matchedJ; ++j) whole(ChangeKind::Inserted, j, b, newRecord);
    i = matchedI + 1;
    j = matchedJ + 1;
  }
}

// A block's lines as they are compared for other lines: the lines of the
// records marked (inserted or deleted) left out, and every value line in
// one and the same form, its "NegF" left out, so that neither the values
// nor the records already told change what else is seen to differ.
Lines comparedLines(const LineList& block, const ValueLines& found,
                    const std::vector<bool>& marked) {
  // No line of a script holds a line break.
  static constexpr std::string_view kValue = "\n value";
  std::vector<char> kind(static_cast<std::size_t>(block.count()), 0);  // 1 value, 2 left out
  for (const int j : found.values) {
    const bool sign = block[j] == "NegF" && j > 0 && kind[static_cast<std::size_t>(j - 1)] == 1;
    kind[static_cast<std::size_t>(j)] = sign ? 2 : 1;
  }
  for (std::size_t r = 0; r < found.records.size() && r < marked.size(); ++r) {
    if (!marked[r]) continue;
    for (int j = found.records[r].first; j <= found.records[r].second; ++j) {
      kind[static_cast<std::size_t>(j)] = 2;
    }
  }
  Lines lines;
  for (int j = 0; j < block.count(); ++j) {
    const char k = kind[static_cast<std::size_t>(j)];
    if (k != 2) lines.push_back(k == 1 ? kValue : block[j]);
  }
  return lines;
}

std::string problemOf(const std::exception& error) {
  return error.what();
}

}  // namespace

bool MissionDiff::differs() const {
  if (!compared()) {
    const bool oldThere = oldBlock == BlockFound::Found, newThere = newBlock == BlockFound::Found;
    return oldThere != newThere || otherLines > 0;
  }
  return !changes.empty() || otherLines > 0;
}

bool ScriptDiff::differs() const {
  for (const MissionDiff& mission : missions) {
    if (mission.differs()) return true;
  }
  return otherLines > 0;
}

MissionDiff diffBlocks(const LineList& oldBlock, const LineList& newBlock, int mission) {
  MissionDiff diff;
  diff.mission = mission;
  std::optional<MissionValues> before, after;
  try {
    before = readMissionValues(oldBlock);
  } catch (const EditorError& error) {
    diff.oldBlock = BlockFound::Unreadable;
    diff.oldProblem = problemOf(error);
  }
  try {
    after = readMissionValues(newBlock);
  } catch (const EditorError& error) {
    diff.newBlock = BlockFound::Unreadable;
    diff.newProblem = problemOf(error);
  }
  if (!before || !after) {
    diff.otherLines = differingLines(viewsOf(oldBlock), viewsOf(newBlock));
    return diff;
  }
  addAxisChanges(diff.changes, true, 0, before->start, after->start);
  if (before->angle != after->angle) {
    RouteChange change;
    change.start = true;
    change.axis = "angle";
    change.before = before->angle;
    change.after = after->angle;
    diff.changes.push_back(change);
  }
  std::vector<bool> oldRecord(before->checkpoints.size()), newRecord(after->checkpoints.size());
  checkpointChanges(*before, *after, diff.changes, oldRecord, newRecord);
  diff.otherLines = differingLines(comparedLines(oldBlock, valueLines(oldBlock), oldRecord),
                                   comparedLines(newBlock, valueLines(newBlock), newRecord));
  return diff;
}

namespace {

// One version's blocks, cut out as the editor cuts them, and the lines that
// lie in none of them.
struct CutFile {
  std::vector<LineList> blocks;
  std::vector<BlockFound> found;
  std::vector<std::string> problems;
  std::vector<bool> inBlock;
};

CutFile cutFile(const LineList& file) {
  CutFile cut;
  cut.inBlock.assign(static_cast<std::size_t>(file.count()), false);
  ScriptDocument document;
  document.FileLines = file;
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    document.MissionLabel = missionLabel(static_cast<int>(k));
    document.BlockLines.clear();
    try {
      cutOutBlock(document);
      cut.found.push_back(BlockFound::Found);
      cut.problems.emplace_back();
      for (int i = document.BlockStart; i <= document.BlockEnd; ++i) {
        cut.inBlock[static_cast<std::size_t>(i)] = true;
      }
    } catch (const EditorError& error) {
      cut.found.push_back(document.BlockStart < 0 ? BlockFound::Missing : BlockFound::Unreadable);
      cut.problems.push_back(problemOf(error));
      document.BlockLines.clear();
    }
    cut.blocks.push_back(document.BlockLines);
  }
  return cut;
}

}  // namespace

ScriptDiff diffScripts(const LineList& oldFile, const LineList& newFile) {
  ScriptDiff diff;
  const CutFile before = cutFile(oldFile), after = cutFile(newFile);
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    const int mission = static_cast<int>(k);
    if (before.found[k] == BlockFound::Found && after.found[k] == BlockFound::Found) {
      diff.missions.push_back(diffBlocks(before.blocks[k], after.blocks[k], mission));
      continue;
    }
    MissionDiff one;
    one.mission = mission;
    one.oldBlock = before.found[k];
    one.newBlock = after.found[k];
    one.oldProblem = before.problems[k];
    one.newProblem = after.problems[k];
    diff.missions.push_back(one);
  }
  diff.otherLines =
      differingLines(viewsOf(oldFile, &before.inBlock), viewsOf(newFile, &after.inBlock));
  return diff;
}

namespace {

std::string fill(std::string pattern, std::initializer_list<std::string_view> parts) {
  // One pass over the pattern, so that a part holding "%1" stays as it is.
  const std::vector<std::string_view> all(parts);
  std::string text;
  for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
    if (pattern[pos] == '%' && pos + 1 < pattern.size() && pattern[pos + 1] >= '1' &&
        pattern[pos + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[pos + 1] - '1');
      if (index < all.size()) {
        text += all[index];
        ++pos;
        continue;
      }
    }
    text += pattern[pos];
  }
  return text;
}

std::string otherLinesText(int count, const DiffWords& words) {
  return count == 1 ? words.OtherLine : fill(words.OtherLines, {std::to_string(count)});
}

std::string changeText(const RouteChange& change, const DiffWords& words) {
  const std::string number = std::to_string(change.number);
  const PointValues& v = change.values;
  switch (change.kind) {
    case ChangeKind::Inserted:
      return fill(words.Inserted, {number, fill(words.Values, {v.x, v.y, v.z})});
    case ChangeKind::Deleted:
      return fill(words.Deleted, {number});
    case ChangeKind::Changed:
      break;
  }
  const std::string entry = change.start ? words.Start : fill(words.Checkpoint, {number});
  const std::string axis = change.axis == "angle" ? words.Angle : change.axis;
  return fill(words.Changed, {entry, axis, change.before, change.after});
}

}  // namespace

std::vector<std::string> describeMission(const MissionDiff& diff, const DiffWords& words,
                                         std::string_view oldName, std::string_view newName) {
  std::vector<std::string> lines;
  const std::string lead =
      std::string(kMissionNames[static_cast<std::size_t>(diff.mission)]) + ": ";
  const auto sideText = [&](BlockFound found, std::string_view name, const std::string& why) {
    return lead +
           fill(found == BlockFound::Missing ? words.Missing : words.Unreadable, {name, why});
  };
  // A block there in both versions but unreadable in both tells its lines only.
  const bool oldThere = diff.oldBlock == BlockFound::Found;
  const bool newThere = diff.newBlock == BlockFound::Found;
  if (oldThere != newThere) {
    lines.push_back(oldThere ? sideText(diff.newBlock, newName, diff.newProblem)
                             : sideText(diff.oldBlock, oldName, diff.oldProblem));
  }
  for (const RouteChange& change : diff.changes) lines.push_back(lead + changeText(change, words));
  if (diff.otherLines > 0) lines.push_back(lead + otherLinesText(diff.otherLines, words));
  return lines;
}

std::vector<std::string> describeScript(const ScriptDiff& diff, const DiffWords& words,
                                        std::string_view oldName, std::string_view newName) {
  std::vector<std::string> lines;
  for (const MissionDiff& mission : diff.missions) {
    for (std::string& line : describeMission(mission, words, oldName, newName)) {
      lines.push_back(std::move(line));
    }
  }
  if (diff.otherLines > 0) lines.push_back(otherLinesText(diff.otherLines, words));
  return lines;
}

}  // namespace pennaril
