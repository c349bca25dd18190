#include "editor/checkpoint_commands.h"

#include <gtest/gtest.h>

#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/new_block.h"
#include "editor/settings_and_languages.h"
#include "editor/value_entry.h"
#include "program_folder.h"
#include "script/block_room.h"
#include "script/checkpoint_list.h"
#include "script/line_tags.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::linesOf;
using test::missionBlock;
using Lines = std::vector<std::string>;

class CheckpointCommandsTest : public testing::Test {
 protected:
  // The folder is set before FormCreate runs, so that the editor works in the test's own folder;
  // the option test reads settings.ini back from there.
  CheckpointCommandsTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
  }

  void setBlock(const Lines& lines) { test::putBlock(editor, lines); }

  void select(int position) { test::clickEntry(editor, position); }

  // The texts of the number lines, in block order.
  Lines numberLines() const {
    Lines numbers;
    for (int i = 0; i < editor.Document.BlockLines.count(); ++i) {
      // A number line is told by its neighbours, a "PushD 3" on either side, so the count line,
      // also a PushD, is not collected.
      if (isNumberLine(editor.Document.BlockLines, i))
        numbers.emplace_back(editor.Document.BlockLines[i]);
    }
    return numbers;
  }

  // The count is the line directly above the marker "PushS 7861". The block must hold that marker:
  // find gives -1 for a missing line, which would make the index -2.
  std::string countLine() const {
    return std::string(
        editor.Document.BlockLines[editor.Document.BlockLines.find("PushS 7861") - 1]);
  }

  const Lines& captions() const { return editor.Form1.ListBox1.Items; }

  // The editor is built from user, so user is declared before it. Destruction runs in reverse, so
  // the editor goes before both user and folder.
  test::ProgramFolder folder;
  test::ScriptedUser user;
  Editor editor{user};
};

// Builds records with the given numbers and coordinates that come from their place: the first gets
// X 1, Y 11, Z 12, the fourth X 4, Y 41, Z 42. A test can so tell which record it sees even when
// the numbers have gaps or are out of order.
std::vector<test::Record> recordsNumbered(std::initializer_list<const char*> numbers) {
  std::vector<test::Record> records;
  int k = 0;
  for (const char* n : numbers) {
    const std::string v = std::to_string(++k);
    records.push_back({{v, v + "1", v + "2"}, n});
  }
  return records;
}

TEST_F(CheckpointCommandsTest, AddOnANewBlockAppendsRecordOneAndCountsTwo) {
  N1Click(editor);
  Button1Click(editor);
  EXPECT_EQ(editor.Document.BlockLines.count(), 45);
  EXPECT_EQ(captions(), (Lines{"Start", "Checkpoint 1", "Checkpoint 2"}));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  EXPECT_EQ(editor.Selection.SelectedIndex, 2);
  const Lines block = linesOf(editor.Document.BlockLines);
  const Lines added(block.begin() + 22, block.begin() + 33);
  EXPECT_EQ(added, (Lines{"PushF_x 0", "PushF_y 0", "PushF_z 0", "PushD 3", "PushD 1", "PushD 3",
                          "PushS 5887", "LocalVar", "ArrayRef", "ArrayImplode", "PushD 2"}));
  EXPECT_EQ(editor.Document.BlockLines[21], "ArrayImplode") << "right after the first record";
  // Three values of "0" joined give "000", so one comparison covers X, Y and Z.
  EXPECT_EQ(editor.Selection.XValue + editor.Selection.YValue + editor.Selection.ZValue, "000");
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "0");
  EXPECT_EQ(editor.Form1.Edit1.Text, "");
  EXPECT_TRUE(editor.Form1.Button2.Enabled);
  EXPECT_FALSE(editor.Form1.GroupBox5.Enabled);
  EXPECT_EQ(editor.Form1.GroupBox5.FontColor, TextColor::BtnShadow);
}

// Fills the block until one more record just fits, then makes its three coordinates negative. Each
// minus adds a NegF, so the record grows from ten lines to 13 after it was accepted; Add has to
// allow for that beforehand, or the end line would slip out of the search.
TEST_F(CheckpointCommandsTest, AddKeepsTheEndLineWithinTheSearchEvenForANegativePoint) {
  const int emptyBlockLines = static_cast<int>(missionBlock(72, {"1", "2", "3"}, "0", {}).size());
  // The most ten-line records after which a record at its longest still fits.
  const int most = (kEndSearchLines + 1 - emptyBlockLines - kLongestRecordLines) / 10;
  editor.Document.MissionLabel = ":Label3372";
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", test::numberedRecords(most)));
  Button1Click(editor);
  for (auto* field :
       {&editor.Form1.LabeledEdit1, &editor.Form1.LabeledEdit2, &editor.Form1.LabeledEdit3}) {
    field->Text = "-7";
  }
  LabeledEdit1KeyUp(editor);
  LabeledEdit2KeyUp(editor);
  LabeledEdit3KeyUp(editor);
  // The end line's index is the count minus one, and an index equal to kEndSearchLines is still
  // within the search.
  EXPECT_LE(editor.Document.BlockLines.count() - 1, kEndSearchLines);
  EXPECT_EQ(editor.Document.BlockLines[editor.Document.BlockLines.count() - 1], "Jump @Label3382");

  const Lines full = linesOf(editor.Document.BlockLines);
  const Lines entries = captions();
  try {
    // The division by ten above leaves at most nine lines spare, fewer than a record's ten, so the
    // room is 0.
    Button1Click(editor);
    FAIL() << "a checkpoint was added past the search for the end line";
  } catch (const BlockRoomError& error) {
    EXPECT_STREQ(error.what(),
                 "The mission block \":Label3372\" has room for 0 more checkpoints, not 1: its end "
                 "line must stay within the 10000 lines after its label line");
  }
  EXPECT_EQ(linesOf(editor.Document.BlockLines), full);
  EXPECT_EQ(captions(), entries);
}

TEST_F(CheckpointCommandsTest, AddTypedIntoAtOnceWritesTheNewRecord) {
  N1Click(editor);
  select(1);
  Button1Click(editor);
  editor.Form1.LabeledEdit1.Text = "-4";
  LabeledEdit1KeyUp(editor);
  EXPECT_EQ(editor.Document.BlockLines[22], "PushF_x 4");
  EXPECT_EQ(editor.Document.BlockLines[23], "NegF");
  EXPECT_EQ(editor.Document.BlockLines[12], "PushF 0") << "the first record is untagged";
}

// The caption shows the record number plus one, so 3 appears as "Checkpoint 4". The count line is
// separate: for the numbers 0, 2 and 3 it holds 3, the number of records, not the highest number
// plus one.
TEST_F(CheckpointCommandsTest, AddNumbersOneMoreThanTheHighestNumberSoNoneRepeats) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "2"})));
  Button1Click(editor);
  EXPECT_EQ(captions(), (Lines{"Start", "Checkpoint 1", "Checkpoint 3", "Checkpoint 4"}));
  EXPECT_EQ(numberLines(), (Lines{"PushD 0", "PushD 2", "PushD 3"}));
  EXPECT_EQ(countLine(), "PushD 3") << "the number of records";
  Button1Click(editor);
  EXPECT_EQ(captions().back(), "Checkpoint 5");
  EXPECT_EQ(numberLines().back(), "PushD 4") << "two Adds give consecutive numbers";
  EXPECT_EQ(countLine(), "PushD 4");

  // The highest number stands in the middle here: 5 gives 6, where going by the last record's 2
  // would give 3.
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "5", "2"})));
  Button1Click(editor);
  EXPECT_EQ(numberLines().back(), "PushD 6");
  EXPECT_EQ(captions().back(), "Checkpoint 7");

  // Without records there is no highest number, and numbering starts at 0.
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", {}));
  Button1Click(editor);
  EXPECT_EQ(captions(), (Lines{"Start", "Checkpoint 1"}));
  EXPECT_EQ(editor.Document.BlockLines[11], "RefSet") << "the Start record's last line stays";
  EXPECT_EQ(editor.Document.BlockLines[12], "PushF_x 0");
  EXPECT_EQ(numberLines(), Lines{"PushD 0"});
  EXPECT_EQ(countLine(), "PushD 1");
}

TEST_F(CheckpointCommandsTest, AddWithoutACountMarkerSaysSoAndChangesNothing) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0"}));
  for (auto& line : block) {
    if (line == "PushS 7861") line = "PushS 7800";
  }
  setBlock(block);
  editor.Document.MissionLabel = ":Label3375";  // Docking
  select(1);
  // Taken after the selection, because selecting tags three lines and a copy made earlier would
  // differ from the final text for that reason alone.
  const std::string before = editor.Document.BlockLines.text();
  try {
    Button1Click(editor);
    ADD_FAILURE() << "no error";
  } catch (const ListIndexError& error) {
    EXPECT_STREQ(error.what(),
                 "The mission \"Docking\" has no count marker line \"PushS 7861\" in its block.");
    EXPECT_EQ(error.index(), -3);
  }
  EXPECT_EQ(captions().size(), 2u);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "1") << "the selected checkpoint stays as it was";
  EXPECT_EQ(editor.Document.BlockLines.text(), before) << "still tagged, nothing inserted";
  EXPECT_EQ(editor.Selection.SelectedIndex, 1);
}

// One deletion, with the option on or off. Where no checkpoint is left, selectedAfter is -1 and
// xAfter is empty.
struct DeleteCase {
  const char* name;
  int records;   // checkpoints in the block
  int selected;  // the entry deleted
  bool autoRenumber;
  Lines captions;
  int selectedAfter;
  Lines numbers;
  std::string xAfter;  // the X field afterwards
};

// The next record moves into the deleted one's list position, so deleting entry 2 of 3 leaves
// entry 2 highlighted with X 3. After deleting the last entry the highlight goes to the new last
// one, and with no checkpoint left to nothing rather than to Start.
TEST_F(CheckpointCommandsTest, DeleteRemovesTheRecordAndSelectsTheNextEntry) {
  const DeleteCase cases[] = {
      {"middle, renumbering on",
       3,
       2,
       true,
       {"Start", "Checkpoint 1", "Checkpoint 2"},
       2,
       {"PushD 0", "PushD 1"},
       "3"},
      {"middle, renumbering off",
       3,
       2,
       false,
       {"Start", "Checkpoint 1", "Checkpoint 3"},
       2,
       {"PushD 0", "PushD 2"},
       "3"},
      {"last, renumbering on",
       3,
       3,
       true,
       {"Start", "Checkpoint 1", "Checkpoint 2"},
       2,
       {"PushD 0", "PushD 1"},
       "2"},
      {"last, renumbering off",
       3,
       3,
       false,
       {"Start", "Checkpoint 1", "Checkpoint 2"},
       2,
       {"PushD 0", "PushD 1"},
       "2"},
      {"only, renumbering on", 1, 1, true, {"Start"}, -1, {}, ""},
      {"only, renumbering off", 1, 1, false, {"Start"}, -1, {}, ""},
  };
  for (const auto& c : cases) {
    std::vector<test::Record> records;
    for (int i = 0; i < c.records; ++i) {
      const std::string v = std::to_string(i + 1);
      // Y is negative, so a record has eleven lines here; a deletion that took a fixed ten would
      // leave one behind.
      records.push_back({{v, "-" + v, v}, std::to_string(i)});
    }
    setBlock(missionBlock(72, {"1", "2", "3"}, "0", records));
    editor.Form1.CheckBox1.Checked = c.autoRenumber;
    select(c.selected);
    const int lines = editor.Document.BlockLines.count();
    Button2Click(editor);
    EXPECT_EQ(editor.Document.BlockLines.count(), lines - 11) << c.name << ": ten lines and a NegF";
    EXPECT_EQ(captions(), c.captions) << c.name;
    EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, c.selectedAfter) << c.name;
    EXPECT_EQ(numberLines(), c.numbers) << c.name;
    // The count drops with or without renumbering: with the numbers 0 and 2 left it is 2.
    EXPECT_EQ(countLine(), "PushD " + std::to_string(c.records - 1)) << c.name;
    EXPECT_EQ(editor.Form1.LabeledEdit1.Text, c.xAfter) << c.name;
    // The entry left highlighted is selected as a click selects it, with
    // either state of the option; with no checkpoint left, nothing is.
    if (!c.xAfter.empty()) {
      EXPECT_EQ(editor.Document.BlockLines.find("PushF_x " + c.xAfter) >= 0, true)
          << c.name << ": tagged";
      EXPECT_EQ(editor.Form1.LabeledEdit2.Text, "-" + c.xAfter) << c.name;
      // SelectedNumber goes by the place in the list, not by the number in the record: in the
      // middle case without renumbering, entry 2 holds "PushD 2" while SelectedNumber is 1.
      EXPECT_EQ(editor.Selection.SelectedNumber, c.selectedAfter - 1) << c.name;
    } else {
      EXPECT_EQ(editor.Document.BlockLines.find("PushF_x"), -1) << c.name << ": nothing tagged";
    }
    EXPECT_EQ(editor.Form1.GroupBox3.Enabled, c.selectedAfter > 0) << c.name;
    EXPECT_EQ(editor.Document.BlockLines[editor.Document.BlockLines.count() - 1],
              "Jump @Label3382");
    EXPECT_EQ(editor.Form1.Button2.Enabled, c.selectedAfter > 0)
        << c.name << ": Delete stays off with nothing left to delete";
  }
}

TEST_F(CheckpointCommandsTest, DeleteDoesNothingWhileTheStartEntryIsSelected) {
  setBlock(missionBlock(72, {"-1", "2", "3"}, "0", recordsNumbered({"0", "1"})));
  select(0);
  EXPECT_FALSE(editor.Form1.Button2.Enabled);
  const std::string before = editor.Document.BlockLines.text();
  // Called directly although the button is disabled, so the handler itself has to turn the
  // deletion down.
  Button2Click(editor);
  EXPECT_EQ(editor.Document.BlockLines.text(), before);
  EXPECT_EQ(captions().size(), 3u);
  select(1);
  EXPECT_TRUE(editor.Form1.Button2.Enabled) << "a checkpoint can be deleted again";
}

// With the option off, list position and record number drift apart, and this test types, adds and
// deletes in that state. After the first deletion entry 2 is captioned 3 and stands for the record
// numbered 2.
TEST_F(CheckpointCommandsTest, DeleteAndAddWithoutRenumberingWorkOnTheRecordsTheEntriesShow) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "1", "2"})));
  editor.Form1.CheckBox1.Checked = false;
  select(2);
  Button2Click(editor);  // checkpoint 2 goes; "Checkpoint 3" is selected
  EXPECT_EQ(captions(), (Lines{"Start", "Checkpoint 1", "Checkpoint 3"}));
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "3");
  editor.Form1.LabeledEdit1.Text = "33";
  LabeledEdit1KeyUp(editor);
  EXPECT_GE(editor.Document.BlockLines.find("PushF_x 33"), 0)
      << "typing goes into the record shown";

  Button1Click(editor);  // numbered 3, captioned 4: no number twice
  EXPECT_EQ(captions(), (Lines{"Start", "Checkpoint 1", "Checkpoint 3", "Checkpoint 4"}));
  editor.Form1.LabeledEdit2.Text = "-9";
  LabeledEdit2KeyUp(editor);
  // Tagged lines read "PushF_x" and the like, so the tags go before the lines are compared with
  // plain PushF text.
  untagAll(editor.Document.BlockLines);
  const Lines block = linesOf(editor.Document.BlockLines);
  const Lines added(block.begin() + 32, block.begin() + 38);
  EXPECT_EQ(added, (Lines{"PushF 0", "PushF 9", "NegF", "PushF 0", "PushD 3", "PushD 3"}));
  EXPECT_EQ(numberLines(), (Lines{"PushD 0", "PushD 2", "PushD 3"}));

  select(1);
  editor.Form1.LabeledEdit1.Text = "";  // an empty X does not hide the record from Delete
  Button2Click(editor);
  EXPECT_EQ(numberLines(), (Lines{"PushD 2", "PushD 3"}));
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "33");
}

TEST_F(CheckpointCommandsTest, ARecordWithoutItsEndIsNotDeleted) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "1"}));
  block[21] = "ArrayImplodeX";  // the first record's last line
  setBlock(block);
  select(1);
  const std::string before = editor.Document.BlockLines.text();
  try {
    Button2Click(editor);
    ADD_FAILURE() << "no error";
  } catch (const EditorError& error) {
    EXPECT_STREQ(error.what(),
                 "The checkpoint record at line 13 does not end with \"ArrayImplode\" within 13 "
                 "lines; nothing was deleted");
  }
  EXPECT_EQ(editor.Document.BlockLines.text(), before);
  EXPECT_EQ(captions().size(), 3u);
}

TEST_F(CheckpointCommandsTest, RenumberingRunsNumbersAndCaptionsWithoutGaps) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "5", "2", "3"})));
  // Sets the highlight without running the click handler; renumbering rewrites the captions and
  // must not move it.
  editor.Form1.ListBox1.ItemIndex = 2;
  Button3Click(editor);
  EXPECT_EQ(numberLines(), (Lines{"PushD 0", "PushD 1", "PushD 2", "PushD 3"}));
  EXPECT_EQ(captions(),
            (Lines{"Start", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3", "Checkpoint 4"}));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2) << "the selection stays";
  EXPECT_EQ(countLine(), "PushD 4");
  // The record numbered 3 keeps its three "PushD 3" lines: only the middle one is its number.
  const int record3 = editor.Document.BlockLines.find("PushF 41");
  EXPECT_EQ(editor.Document.BlockLines[record3 + 2], "PushD 3");
  EXPECT_EQ(editor.Document.BlockLines[record3 + 3], "PushD 3");
  EXPECT_EQ(editor.Document.BlockLines[record3 + 4], "PushD 3");
}

TEST_F(CheckpointCommandsTest, RecalculationWithTheOptionOnOnlySaysSo) {
  // The numbers 0 and 5 have a gap that renumbering would close, so an unchanged block shows that
  // the command stopped at the message.
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", recordsNumbered({"0", "5"})));
  editor.Form1.CheckBox1.Checked = true;
  const std::string before = editor.Document.BlockLines.text();
  Button3Click(editor);
  EXPECT_EQ(editor.Document.BlockLines.text(), before);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Automatic renumbering is on\r\rNo need");
  EXPECT_EQ(user.shown[0].caption, "Attention");
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Information);
}

// The handler writes what Checked holds and does not toggle it, so the test sets Checked before
// each call. The whole file is compared, so the Language line must survive both writes.
TEST_F(CheckpointCommandsTest, TwoClicksOnTheOptionWriteTheSettingsTwice) {
  editor.Form1.CheckBox1.Checked = true;
  CheckBox1Click(editor);
  EXPECT_EQ(test::readBytes(folder.file("settings.ini")),
            "Language=English.ini\r\nCheckpointsRecalculation=true\r\n");
  editor.Form1.CheckBox1.Checked = false;
  CheckBox1Click(editor);
  EXPECT_EQ(test::readBytes(folder.file("settings.ini")),
            "Language=English.ini\r\nCheckpointsRecalculation=false\r\n");
}

}  // namespace
}  // namespace pennaril
