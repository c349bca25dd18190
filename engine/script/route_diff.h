// What changed between two versions of a script, told per mission: the
// Start's values, and the checkpoints matched by their values, so that one
// inserted checkpoint reads as one insert and not as every later checkpoint
// changed; and how many other lines differ, in each block and outside the
// ten blocks. Values compare as the texts the fields show.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/checkpoint_values.h"
#include "text/line_list.h"

namespace pennaril {

// The pairs (i, j) of a common subsequence of two sequences of lengths `n`
// and `m`, under `same(i, j)`, in increasing order of both: a longest one
// whenever the sequences differ in few places. Past a bound of time and
// memory it is a shorter one, still common to both (`longest` false then).
struct SequenceMatch {
  std::vector<std::pair<int, int>> pairs;
  bool longest = true;
};
template <class Same>
SequenceMatch matchSequences(int n, int m, const Same& same);

enum class ChangeKind { Changed, Inserted, Deleted };

// One change of a mission's route.
struct RouteChange {
  ChangeKind kind = ChangeKind::Changed;
  // The Start entry (only ever Changed); else a checkpoint.
  bool start = false;
  // A checkpoint's place in the list, from 1: in the old version for one
  // deleted, in the new version otherwise. 0 for the Start.
  int number = 0;
  // Changed: the axis, "X", "Y", "Z" or "angle", and its texts.
  std::string axis, before, after;
  // Inserted: the new checkpoint's values; Deleted: the old one's.
  PointValues values;
};

// Whether a mission's block could be compared in one version.
enum class BlockFound { Found, Missing, Unreadable };

struct MissionDiff {
  int mission = 0;  // 0 to 9, as in kMissionNames
  BlockFound oldBlock = BlockFound::Found, newBlock = BlockFound::Found;
  // Why the block was not found or could not be read, per version.
  std::string oldProblem, newProblem;
  std::vector<RouteChange> changes;  // in list order, the Start first
  // The block's differing lines that no change above accounts for: neither
  // an entry's value line (with its "NegF") nor a line of a checkpoint
  // record inserted or deleted.
  int otherLines = 0;

  // Both blocks were read, and their values compared.
  bool compared() const { return oldBlock == BlockFound::Found && newBlock == BlockFound::Found; }
  // Anything to report: a change, another line, or a block that is there
  // to compare in one version and not in the other.
  bool differs() const;
};

// The two versions of one mission block (without line tags). A block whose
// values cannot be read (a number line that holds no whole number) is
// Unreadable, with the reason, and all its differing lines count as others.
MissionDiff diffBlocks(const LineList& oldBlock, const LineList& newBlock, int mission = 0);

struct ScriptDiff {
  std::vector<MissionDiff> missions;  // the ten, in order
  // Differing lines outside every block cut out whole in either version.
  int otherLines = 0;
  bool differs() const;
};

// Two whole script files, the blocks cut out as the editor cuts them out.
ScriptDiff diffScripts(const LineList& oldFile, const LineList& newFile);

// The words a change is told in; the defaults are English. "%1", "%2" ...
// stand for what each comment names.
struct DiffWords {
  std::string Start = "Start";
  std::string Checkpoint = "checkpoint %1";  // the number
  std::string Angle = "angle";
  std::string Changed = "%1: %2 %3 -> %4";               // the entry, the axis, before, after
  std::string Inserted = "checkpoint %1 inserted (%2)";  // the number, the values
  std::string Values = "X %1, Y %2, Z %3";
  std::string Deleted = "checkpoint %1 deleted";  // the number
  std::string OtherLines = "%1 other lines differ";
  std::string OtherLine = "1 other line differs";
  std::string Missing = "no mission block in %1: %2";             // the version, why
  std::string Unreadable = "the block cannot be read in %1: %2";  // the version, why
  std::string NoChanges = "No changes";
};

// The lines telling what changed in one mission, each led by the mission's
// name and ": "; none when nothing differs. `oldName` and `newName` name the
// two versions where a block is missing or unreadable in one of them.
std::vector<std::string> describeMission(const MissionDiff& diff, const DiffWords& words,
                                         std::string_view oldName, std::string_view newName);

// Every mission's lines in order, then the lines differing outside the blocks.
std::vector<std::string> describeScript(const ScriptDiff& diff, const DiffWords& words,
                                        std::string_view oldName, std::string_view newName);

// ---------------------------------------------------------------------------

namespace route_diff_detail {

// Myers' greedy search for the shortest edit script, O((n + m) d) in time
// and O(d * d) in memory for d differences. Gives up (returns false) once
// d passes `maxDifferences` or the comparisons pass `maxWork`.
template <class Same>
bool shortestMatch(int n, int m, const Same& same, int maxDifferences, long long maxWork,
                   std::vector<std::pair<int, int>>& pairs) {
  const int limit = std::min(n + m, maxDifferences);
  // v[k + offset]: the furthest x reached on diagonal k = x - y.
  const int offset = limit + 1;
  std::vector<int> v(static_cast<std::size_t>(2 * limit + 3), 0);
  // Before step d, the values of diagonals -d - 1 .. d + 1.
  std::vector<std::vector<int>> trace;
  long long work = 0;
  int found = -1;
  for (int d = 0; d <= limit && found < 0; ++d) {
    trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
    for (int k = -d; k <= d; k += 2) {
      const auto at = [&](int diagonal) -> int& {
        return v[static_cast<std::size_t>(diagonal + offset)];
      };
      int x = k == -d || (k != d && at(k - 1) < at(k + 1)) ? at(k + 1) : at(k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
        ++work;
      }
      at(k) = x;
      if (++work > maxWork) return false;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  // Back from the end along the steps taken, the diagonal runs giving the pairs.
  int x = n, y = m;
  std::vector<std::pair<int, int>> reversed;
  for (int d = found; d >= 0; --d) {
    const std::vector<int>& before = trace[static_cast<std::size_t>(d)];
    const auto at = [&](int diagonal) {
      return before[static_cast<std::size_t>(diagonal + d + 1)];
    };
    const int k = x - y;
    const int previous = k == -d || (k != d && at(k - 1) < at(k + 1)) ? k + 1 : k - 1;
    const int previousX = d == 0 ? 0 : at(previous);
    const int previousY = d == 0 ? 0 : previousX - previous;
    const int runStartX = d == 0 ? 0 : (previous == k + 1 ? previousX : previousX + 1);
    while (x > runStartX && y > 0 && x - y == k) {
      --x;
      --y;
      reversed.emplace_back(x, y);
    }
    x = previousX;
    y = previousY;
  }
  pairs.insert(pairs.end(), reversed.rbegin(), reversed.rend());
  return true;
}

}  // namespace route_diff_detail

template <class Same>
SequenceMatch matchSequences(int n, int m, const Same& same) {
  SequenceMatch match;
  // The equal lines at both ends cost nothing to pair.
  int head = 0;
  while (head < n && head < m && same(head, head)) {
    match.pairs.emplace_back(head, head);
    ++head;
  }
  int tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
  const int middleN = n - head - tail, middleM = m - head - tail;
  const auto middleSame = [&](int i, int j) { return same(head + i, head + j); };
  std::vector<std::pair<int, int>> middle;
  // Up to 2,000 differences (some 16 MB of steps) and 100,000,000 comparisons.
  if (route_diff_detail::shortestMatch(middleN, middleM, middleSame, 2000, 100000000LL, middle)) {
    for (const auto& [i, j] : middle) match.pairs.emplace_back(head + i, head + j);
  } else {
    // Too many differences to search for the fewest: the middles pair up by
    // position instead. That still pairs only equal items, in order, so
    // every count made from it is a true count of one way to get from the
    // old version to the new; only not always the fewest.
    match.longest = false;
    for (int i = 0; i < std::min(middleN, middleM); ++i) {
      if (middleSame(i, i)) match.pairs.emplace_back(head + i, head + i);
    }
  }
  for (int t = tail; t > 0; --t) match.pairs.emplace_back(n - t, m - t);
  return match;
}

}  // namespace pennaril
