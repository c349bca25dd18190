/*
 * Checks how the entries of the checkpoint list are derived from a mission block, and two helpers
 * that edit and compare lists. buildCheckpointList reads editor.Document.BlockLines and adds to
 * ListBox1 an entry for a start marker near the top, then one per number line, captioned with the
 * number plus one. At the end the first entry gets StartCaption, whatever made it. The tests fill
 * the block, clear the list, build and compare the captions; altered markers, neighbours and
 * numbers show which lines count.
 */
#include "editor/checkpoint_list_box.h"

#include <gtest/gtest.h>

#include "script_fixtures.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::missionBlock;
using test::Record;
using Captions = std::vector<std::string>;

class CheckpointListTest : public testing::Test {
 protected:
  // FormCreate does not run here, so the texts that captions are made of are set by hand. The
  // prefix ends in a blank because the number follows it directly.
  CheckpointListTest() {
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
  }

  void setBlock(const std::vector<std::string>& lines) {
    editor.Document.BlockLines.clear();
    for (const auto& line : lines) editor.Document.BlockLines.add(line);
  }

  // Builds the list as Open does and returns its captions.
  Captions build(std::string_view startMarkerCaption = "Старт") {
    // Cleared first so that entries of an earlier build in the same test cannot mix with the new
    // ones.
    editor.Form1.ListBox1.Clear();
    buildCheckpointList(editor, startMarkerCaption);
    return editor.Form1.ListBox1.Items;
  }

  test::ScriptedUser user;
  Editor editor{user};
};

// Y is negative, so a NegF makes the number the sixth line of a record instead of the fifth, and
// the build has to find it by its neighbours rather than by a fixed offset.
std::vector<Record> recordsNumbered(std::initializer_list<const char*> numbers) {
  std::vector<Record> records;
  for (const char* n : numbers) records.push_back({{"1", "-2", "3"}, n});
  return records;
}

// The order and range of the numbers do not matter: -1 gives 0, " +4" is read as 4 and gives 5,
// and 2147483647 gives 2147483648, which a 32-bit int could not hold.
TEST_F(CheckpointListTest, EntriesFollowTheRecordNumbersInBlockOrder) {
  const struct {
    const char* name;
    std::vector<Record> records;
    Captions captions;
  } cases[] = {
      {"0, 1, 2",
       recordsNumbered({"0", "1", "2"}),
       {"Start", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}},
      {"0, 5, 2",
       recordsNumbered({"0", "5", "2"}),
       {"Start", "Checkpoint 1", "Checkpoint 6", "Checkpoint 3"}},
      {"-1", recordsNumbered({"-1"}), {"Start", "Checkpoint 0"}},
      {"3, the number that makes three PushD 3 lines in a row",
       recordsNumbered({"3"}),
       {"Start", "Checkpoint 4"}},
      {"blanks and a sign", recordsNumbered({" +4"}), {"Start", "Checkpoint 5"}},
      {"the largest number", recordsNumbered({"2147483647"}), {"Start", "Checkpoint 2147483648"}},
      {"no records", {}, {"Start"}},
  };
  for (const auto& c : cases) {
    setBlock(missionBlock(74, {"1", "2", "-3"}, "-90", c.records));
    EXPECT_EQ(build(), c.captions) << c.name;
  }
}

// With no marker the first record's entry comes first in the list and loses its caption to
// "Start". With neither marker nor record the list is empty, and "Start" is appended.
TEST_F(CheckpointListTest, WithoutAStartMarkerTheFirstCheckpointBecomesTheStartEntry) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "1", "2"}));
  block[5] = "PushS 7800";
  setBlock(block);
  EXPECT_EQ(build(), (Captions{"Start", "Checkpoint 2", "Checkpoint 3"}));

  setBlock(missionBlock(72, {"1", "2", "3"}, "0", {}));
  editor.Document.BlockLines.put(5, "PushS 1");
  EXPECT_EQ(build(), Captions{"Start"});
}

TEST_F(CheckpointListTest, TheStartMarkerCountsOnlyInTheFirstTenLines) {
  // Negative Start values push the marker down: X, Y and Z negative put it on line 8.
  setBlock(missionBlock(72, {"-1", "-2", "-3"}, "0", recordsNumbered({"0"})));
  ASSERT_EQ(editor.Document.BlockLines[8], "PushS 7862");
  EXPECT_EQ(build(), (Captions{"Start", "Checkpoint 1"}));

  auto block = missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "1"}));
  block.erase(block.begin() + 5);
  block.insert(block.begin() + 10, "PushS 7862");
  setBlock(block);
  EXPECT_EQ(build(), (Captions{"Start", "Checkpoint 2"}));
}

// Each of the two markers adds an entry with the caller's caption, and only the first entry is
// renamed, so the second keeps the text passed in.
TEST_F(CheckpointListTest, TwoStartMarkersShowTheCaptionOfTheCallerAfterTheStartEntry) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0"}));
  block[6] = "PushS 7862";
  setBlock(block);
  EXPECT_EQ(build("Старт"), (Captions{"Start", "Старт", "Checkpoint 1"}));
  EXPECT_EQ(build(editor.Texts.StartCaption), (Captions{"Start", "Start", "Checkpoint 1"}));
}

TEST_F(CheckpointListTest, ABlockShorterThanTheMarkerSearchStopsWithTheIndexError) {
  setBlock({":Label3372", "PushF 0", "PushS 7862", "Jump @Label3382"});
  editor.Document.MissionLabel = ":Label3372";
  try {
    build();
    ADD_FAILURE() << "no error";
  } catch (const ListIndexError& error) {
    EXPECT_STREQ(error.what(),
                 "The mission \"Cargo Haul\" has a block of only 4 lines, too few to hold its "
                 "Start record.");
    EXPECT_EQ(error.index(), 4);
  }
  EXPECT_TRUE(editor.Form1.ListBox1.Items.empty());
}

TEST_F(CheckpointListTest, ANumberLineWithoutANumberStopsWithTheIntegerError) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "one", "2"})));
  try {
    build();
    ADD_FAILURE() << "no error";
  } catch (const IntegerTextError& error) {
    EXPECT_STREQ(error.what(), "''one'' is not a valid integer value");
  }
  // The list is filled as the build goes, so the entries before the bad record remain. The first
  // still has the marker caption because the renaming comes last and was not reached.
  EXPECT_EQ(editor.Form1.ListBox1.Items, (Captions{"Старт", "Checkpoint 1"}));
}

TEST_F(CheckpointListTest, NumberLinesNeedExactNeighbours) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "1"}));
  // The second record's neighbour line differs in letter case: no entry.
  const auto second = std::find(block.begin(), block.end(), "PushD 1");
  *(second - 1) = "pushd 3";
  setBlock(block);
  EXPECT_EQ(build(), (Captions{"Start", "Checkpoint 1"}));
}

// A position below the size replaces, one equal to the size appends, and one beyond it throws:
// with three items, position 4 would leave a gap at 3.
TEST(SetItemCaption, ReplacesAppendsAtTheEndOrRefusesPastIt) {
  ListBoxModel list;
  list.Items = {"a", "b"};
  list.ItemIndex = 1;
  setItemCaption(list, 1, "B");
  setItemCaption(list, 2, "c");
  EXPECT_EQ(list.Items, (Captions{"a", "B", "c"}));
  EXPECT_EQ(list.ItemIndex, 1) << "the selected position stays";
  try {
    setItemCaption(list, 4, "e");
    ADD_FAILURE() << "no error";
  } catch (const LineInsertError& error) {
    EXPECT_STREQ(error.what(), "Unable to insert a line");
  }
  EXPECT_EQ(list.Items.size(), 3u);
}

// A change is the length of the common start, then how many entries go and how many come. From {S,
// 1, 2, 3} to {S, 1, 3} the start is 2 and the common end 1, so 4 - 2 - 1 = 1 goes and 3 - 2 - 1 =
// 0 come.
TEST(ChangedEntries, OnlyTheEntriesBetweenTheSameStartAndTheSameEndChanged) {
  using L = std::vector<std::string>;
  struct Case {
    const char* name;
    L before, after;
    EntriesChanged change;
  };
  const Case cases[] = {
      {"the same", {"S", "1", "2"}, {"S", "1", "2"}, {3, 0, 0}},
      {"one added at the end", {"S", "1"}, {"S", "1", "2"}, {2, 0, 1}},
      {"one inserted", {"S", "1", "2"}, {"S", "1", "x", "2"}, {2, 0, 1}},
      {"one taken out", {"S", "1", "2", "3"}, {"S", "1", "3"}, {2, 1, 0}},
      // Renumbered after deleting checkpoint 2: the captions read as before
      // but for the last, which goes.
      {"renumbered", {"S", "1", "2", "3"}, {"S", "1", "2"}, {3, 1, 0}},
      {"all new", {"S", "1"}, {"T", "2", "3"}, {0, 2, 3}},
      {"from nothing", {}, {"S"}, {0, 0, 1}},
      {"to nothing", {"S", "1"}, {}, {0, 2, 0}},
      // Repeated captions: the same start and end are not counted twice.
      {"repeats", {"a", "a"}, {"a", "a", "a"}, {2, 0, 1}},
  };
  // In the repeats case the lists share two entries at the start and two at the end. Counting both
  // in full would give 2 - 2 - 2 = -2 removed, so the end may use only what the start has left.
  for (const Case& c : cases) {
    const EntriesChanged change = changedEntries(c.before, c.after);
    EXPECT_EQ(change.first, c.change.first) << c.name;
    EXPECT_EQ(change.removed, c.change.removed) << c.name;
    EXPECT_EQ(change.added, c.change.added) << c.name;
    // Splicing the change into `before` gives `after`.
    L spliced(c.before.begin(), c.before.begin() + static_cast<std::ptrdiff_t>(change.first));
    spliced.insert(spliced.end(), c.after.begin() + static_cast<std::ptrdiff_t>(change.first),
                   c.after.begin() + static_cast<std::ptrdiff_t>(change.first + change.added));
    spliced.insert(spliced.end(),
                   c.before.begin() + static_cast<std::ptrdiff_t>(change.first + change.removed),
                   c.before.end());
    EXPECT_EQ(spliced, c.after) << c.name;
  }
}

}  // namespace
}  // namespace pennaril
