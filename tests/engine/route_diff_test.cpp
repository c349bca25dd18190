/*
 * Compares two versions of a mission block or of a whole script and checks both the differences
 * found and the sentences written about them. Blocks are built from short point texts, diffed, and
 * the result is put into words; whole scripts take the same two steps. Checkpoints are matched in
 * sequence by their values, so one that changed places shows as a deletion and an insertion. Lines
 * that belong to no reported value, such as the count line, are only counted.
 */
#include "script/route_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "script_fixtures.h"

namespace pennaril {
namespace {

using test::missionBlock;
using test::Point;
using test::Record;

// "1 2 3" is the point X 1, Y 2, Z 3.
Point point(const std::string& text) {
  // The parts are split at spaces and kept as text, so a value need not be a number; one case
  // below uses "%1".
  std::istringstream in(text);
  Point p;
  in >> p.x >> p.y >> p.z;
  return p;
}

// Docking's block with these checkpoints, every record numbered 0, so that
// only what a case changes differs.
LineList docking(const std::vector<std::string>& points, const std::string& start = "1 2 3",
                 const std::string& angle = "90") {
  std::vector<Record> records;
  for (const std::string& p : points) records.push_back({point(p), "0"});
  LineList lines;
  for (const std::string& line : missionBlock(75, point(start), angle, records)) lines.add(line);
  return lines;
}

// OLD and NEW stand for the names of the two versions, which appear in messages about a block that
// one version lacks or cannot be read in.
std::vector<std::string> told(const MissionDiff& diff, const DiffWords& words = {}) {
  return describeMission(diff, words, "OLD", "NEW");
}

// An empty `lines` also states that differs() must be false.
struct MatchCase {
  const char* name;
  std::vector<std::string> before, after;
  std::vector<std::string> lines;
};

// Between matched checkpoints, old and new ones pair up by place as changes, and the surplus is
// deleted or inserted: 2 2 2 against 5 2 2 and 6 2 2 is one change and one insertion. Deletions
// carry the old route's number, insertions the new one's. When the totals differ, the count line
// differs too and is the "1 other line"; a swap keeps the total and has none.
TEST(RouteDiff, CheckpointsAreMatchedByTheirValues) {
  const std::vector<MatchCase> cases = {
      {"equal", {"1 1 1", "2 2 2"}, {"1 1 1", "2 2 2"}, {}},
      {"both empty", {}, {}, {}},
      {"one inserted in the middle",
       {"1 1 1", "2 2 2", "3 3 3", "4 4 4"},
       {"1 1 1", "2 2 2", "9 8 -7", "3 3 3", "4 4 4"},
       {"Docking: checkpoint 3 inserted (X 9, Y 8, Z -7)", "Docking: 1 other line differs"}},
      {"one deleted, numbered as before",
       {"1 1 1", "2 2 2", "3 3 3", "4 4 4"},
       {"1 1 1", "3 3 3", "4 4 4"},
       {"Docking: checkpoint 2 deleted", "Docking: 1 other line differs"}},
      {"one changed, each axis told",
       {"1 1 1", "12,5 2 2", "3 3 3"},
       {"1 1 1", "14 2 -2", "3 3 3"},
       {"Docking: checkpoint 2: X 12,5 -> 14", "Docking: checkpoint 2: Z 2 -> -2"}},
      {"two swapped",
       {"1 1 1", "2 2 2", "3 3 3"},
       {"1 1 1", "3 3 3", "2 2 2"},
       {"Docking: checkpoint 2 deleted", "Docking: checkpoint 3 inserted (X 2, Y 2, Z 2)"}},
      {"several runs: a change, an insert and a delete",
       {"1 1 1", "2 2 2", "3 3 3", "4 4 4", "5 5 5", "6 6 6"},
       {"1 1 1", "2 2 7", "3 3 3", "0 0 0", "4 4 4", "6 6 6"},
       {"Docking: checkpoint 2: Z 2 -> 7", "Docking: checkpoint 4 inserted (X 0, Y 0, Z 0)",
        "Docking: checkpoint 5 deleted"}},
      {"a longer run pairs by place, the rest inserted",
       {"1 1 1", "2 2 2", "9 9 9"},
       {"1 1 1", "5 2 2", "6 2 2", "9 9 9"},
       {"Docking: checkpoint 2: X 2 -> 5", "Docking: checkpoint 3 inserted (X 6, Y 2, Z 2)",
        "Docking: 1 other line differs"}},
      {"all from nothing",
       {},
       {"1 1 1", "2 2 2"},
       {"Docking: checkpoint 1 inserted (X 1, Y 1, Z 1)",
        "Docking: checkpoint 2 inserted (X 2, Y 2, Z 2)", "Docking: 1 other line differs"}},
      {"all to nothing",
       {"1 1 1", "2 2 2"},
       {},
       {"Docking: checkpoint 1 deleted", "Docking: checkpoint 2 deleted",
        "Docking: 1 other line differs"}},
      {"all different",
       {"1 1 1", "2 2 2"},
       {"3 1 1", "2 4 2"},
       {"Docking: checkpoint 1: X 1 -> 3", "Docking: checkpoint 2: Y 2 -> 4"}},
      {"a sign alone is a change of text",
       {"5 1 1"},
       {"-5 1 1"},
       {"Docking: checkpoint 1: X 5 -> -5"}},
      {"values compare as text", {"5 1 1"}, {"5,0 1 1"}, {"Docking: checkpoint 1: X 5 -> 5,0"}},
  };
  for (const MatchCase& c : cases) {
    const MissionDiff diff = diffBlocks(docking(c.before), docking(c.after), 3);
    EXPECT_EQ(told(diff), c.lines) << c.name;
    EXPECT_EQ(diff.differs(), !c.lines.empty()) << c.name;
  }
}

// Pairing by place would report the 790 checkpoints behind the insertion as changed. Matching in
// sequence leaves one insertion, at index 10 and so number 11.
TEST(RouteDiff, OneInsertInALongRouteIsOneLine) {
  std::vector<std::string> before, after;
  for (int i = 0; i < 800; ++i) before.push_back(std::to_string(i) + " 1 2");
  after = before;
  after.insert(after.begin() + 10, "-1 -1 -1");
  const MissionDiff diff = diffBlocks(docking(before), docking(after), 3);
  ASSERT_EQ(diff.changes.size(), 1u);
  EXPECT_EQ(diff.changes[0].kind, ChangeKind::Inserted);
  EXPECT_EQ(diff.changes[0].number, 11);
  EXPECT_EQ(diff.otherLines, 1);  // the count line
}

// Y gains a minus line and the angle loses one, yet no other lines are reported: a sign line
// counts as part of its value.
TEST(RouteDiff, StartAndAngleChangesAreTold) {
  const MissionDiff diff =
      diffBlocks(docking({"1 1 1"}, "1 2 3", "-90"), docking({"1 1 1"}, "1 -2 3", "97"), 3);
  EXPECT_EQ(told(diff), (std::vector<std::string>{"Docking: Start: Y 2 -> -2",
                                                  "Docking: Start: angle -90 -> 97"}));
}

TEST(RouteDiff, OtherLinesInTheBlockAreCountedOnce) {
  // A replaced line counts once, not as a deletion plus an insertion, so two replacements, one
  // insertion and one deletion make 4. Each index refers to the list as edited so far, so
  // reordering the edits would hit other lines.
  LineList before = docking({"1 1 1", "2 2 2"});
  LineList after = before;
  after.put(6, "LocalVar2");                // a line of the Start record changed
  after.insert(5, "Nop");                   // a line inserted
  after.remove(after.count() - 3);          // a line deleted near the end
  after.put(after.count() - 5, "PushF 2");  // a value line of no entry
  const MissionDiff diff = diffBlocks(before, after, 3);
  EXPECT_TRUE(diff.changes.empty());
  EXPECT_EQ(diff.otherLines, 4);
  EXPECT_EQ(told(diff), (std::vector<std::string>{"Docking: 4 other lines differ"}));
}

TEST(RouteDiff, ABlockThatCannotBeReadCountsItsLinesAndSaysWhy) {
  LineList broken = docking({"1 1 1"});
  // Replacing the record's number with "x" makes the block unreadable but keeps its length, so the
  // plain line comparison that remains finds exactly one difference.
  const int numberLine = broken.find("PushD 0");
  broken.put(numberLine, "PushD x");
  const MissionDiff diff = diffBlocks(docking({"1 1 1"}), broken, 3);
  EXPECT_EQ(diff.newBlock, BlockFound::Unreadable);
  EXPECT_FALSE(diff.newProblem.empty());
  const std::vector<std::string> lines = told(diff);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Docking: the block cannot be read in NEW: " + diff.newProblem);
  EXPECT_EQ(lines[1], "Docking: 1 other line differs");
}

LineList script(const std::vector<std::string>& lines) {
  LineList list;
  for (const std::string& line : lines) list.add(line);
  return list;
}

TEST(RouteDiff, WholeScriptsTellEachMissionAndTheLinesOutside) {
  const std::vector<std::string> base = test::tenMissionScript();
  std::vector<std::string> edited = base;
  // Mission 2's block gone, Docking's checkpoint changed, two lines outside.
  edited = test::withMissionBlock(edited, 2, {});
  // Docking is rebuilt from its parts so that the Y of records[1], which is checkpoint 2, is the
  // only thing changed in its block.
  test::MissionParts docking = test::tenMissionParts(3);
  docking.records[1].at.y = "44";
  edited = test::withMissionBlock(edited, 3,
                                  missionBlock(75, docking.start, docking.angle, docking.records));
  // One line replaced and one appended outside the blocks are the 2 other lines expected below.
  edited.front() = ":Label3301";
  edited.push_back("Return");

  const ScriptDiff diff = diffScripts(script(base), script(edited));
  ASSERT_EQ(diff.missions.size(), 10u);
  EXPECT_EQ(diff.missions[2].newBlock, BlockFound::Missing);
  EXPECT_TRUE(diff.differs());
  const std::vector<std::string> lines = describeScript(diff, {}, "a.txt", "b.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Getting Wood: no mission block in b.txt: " + diff.missions[2].newProblem);
  EXPECT_EQ(lines[1], "Docking: checkpoint 2: Y 11 -> 44");
  // The lines of a block in one version alone are that block's, not others.
  EXPECT_EQ(lines[2], "2 other lines differ");

  EXPECT_FALSE(diffScripts(script(base), script(base)).differs());
}

// Text that has been filled in must not be searched for placeholders again: the new X of
// checkpoint 2 is "%1" and has to come out as it stands. The Values pattern supplies the %2 of
// Inserted, and a count of 1 takes OtherLine in place of OtherLines.
TEST(RouteDiff, TheWordsComeFromTheLanguage) {
  DiffWords russian;
  russian.Start = "Старт";
  russian.Checkpoint = "точка %1";
  russian.Angle = "угол";
  russian.Changed = "%1: %2 было %3, стало %4";
  russian.Inserted = "точка %1 вставлена (%2)";
  russian.Values = "X %1; Y %2; Z %3";
  russian.Deleted = "точка %1 удалена";
  russian.OtherLines = "других строк: %1";
  russian.OtherLine = "других строк: 1";
  const MissionDiff diff =
      diffBlocks(docking({"1 1 1", "2 2 2", "3 3 3"}, "1 2 3", "90"),
                 docking({"1 1 1", "%1 2 2", "3 3 3", "4 4 4"}, "1 2 3", "-90"), 3);
  EXPECT_EQ(told(diff, russian),
            (std::vector<std::string>{
                "Docking: Старт: угол было 90, стало -90", "Docking: точка 2: X было 2, стало %1",
                "Docking: точка 4 вставлена (X 4; Y 4; Z 4)", "Docking: других строк: 1"}));
}

// No A line equals a B line, so pairing by place gives 6000 differing pairs and one line left
// over, 6001 in all; the two head lines are equal and add nothing.
TEST(RouteDiff, ManyDifferencesStillGiveATrueCount) {
  // Past the search's bound the lines pair up by place: every line differs.
  std::vector<std::string> a, b;
  for (int i = 0; i < 6000; ++i) {
    a.push_back("A" + std::to_string(i));
    b.push_back("B" + std::to_string(i));
  }
  b.push_back("B end");
  const std::vector<std::string> head = {":Label3300", "Return"};
  a.insert(a.begin(), head.begin(), head.end());
  b.insert(b.begin(), head.begin(), head.end());
  const ScriptDiff diff = diffScripts(script(a), script(b));
  EXPECT_EQ(diff.otherLines, 6001);
  // The + 2 skips the head lines, so the sequences have nothing in common. `longest` is false
  // because the search stopped at its bound, and the match is then not claimed to be the longest.
  const SequenceMatch match = matchSequences(
      6000, 6001, [&](int i, int j) { return a[std::size_t(i) + 2] == b[std::size_t(j) + 2]; });
  EXPECT_FALSE(match.longest);
}

}  // namespace
}  // namespace pennaril
