/*
 * Checks what opening a script file and choosing another mission leave behind in the editor's
 * document and form. The fixture writes a script of ten missions to a temporary folder; a test
 * sets the mission box, calls openScriptFile and may go on to pickMission. Both ways cut one
 * mission's block out of the file's lines and list its entries. The failing cases pin down which
 * lists are emptied and which values survive an exception.
 */
#include <gtest/gtest.h>

#include "editor/open_and_switch.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "script_fixtures.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::linesOf;

using test::joinLines;
using Captions = std::vector<std::string>;

class OpenAndSwitchTest : public testing::Test {
 protected:
  // The captions are set by hand because no language file is loaded here. The prefix ends in a
  // space so that it joins with a number as "Checkpoint 1". The box needs its text before opening,
  // since openScriptFile finds the mission by it.
  OpenAndSwitchTest() {
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    editor.Form1.ComboBox3.Text = "Cargo Haul";
    test::writeBytes(script,
                     test::fileBytes(TextEncoding::Utf8, joinLines(test::tenMissionScript())));
  }

  // Index and text are set together before the click handler runs, so the two agree. Index 0 leads
  // to :Label3372 and index 4 to :Label3376.
  void pickMission(int index) {
    editor.Form1.ComboBox3.ItemIndex = index;
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(index)]);
    ComboBox3Click(editor);
  }

  // Declaration order matters: script is built from dir and editor from user, so each has to come
  // after what it uses.
  test::TempDir dir;
  std::string script = dir.path("script.txt");
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(OpenAndSwitchTest, OpenListsTheMissionTheBoxShowsAndTakesASnapshot) {
  editor.Form1.ComboBox3.Text = "Getting Wood";
  openScriptFile(editor, script);
  EXPECT_EQ(editor.Document.MissionLabel, ":Label3374");
  EXPECT_EQ(editor.Form1.ListBox1.Items,
            (Captions{"Start", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, -1);
  EXPECT_EQ(editor.Document.BlockLines[0], ":Label3374");
  EXPECT_EQ(editor.Document.BlockLines[editor.Document.BlockLines.count() - 1], "Jump @Label3382");
  EXPECT_EQ(linesOf(editor.Document.SnapshotLines), linesOf(editor.Document.BlockLines));
  EXPECT_FALSE(hasPendingChange(editor.Document));

  const FormModel& form = editor.Form1;
  EXPECT_TRUE(form.GroupBox1.Enabled);
  EXPECT_EQ(form.GroupBox1.FontColor, TextColor::WindowText);
  EXPECT_FALSE(form.GroupBox3.Enabled);
  EXPECT_EQ(form.GroupBox3.FontColor, TextColor::BtnShadow);
  EXPECT_EQ(form.GroupBox5.FontColor, TextColor::BtnShadow);
  EXPECT_TRUE(form.Button1.Enabled);
  EXPECT_FALSE(form.Button2.Enabled);
  EXPECT_TRUE(form.Button3.Enabled);
  EXPECT_TRUE(form.CheckBox1.Enabled);
}

TEST_F(OpenAndSwitchTest, TypedTextThatNamesNoMissionKeepsThePreviousLabel) {
  editor.Form1.ComboBox3.Text = "Take Off";
  openScriptFile(editor, script);
  EXPECT_EQ(editor.Document.MissionLabel, ":Label3381");
  editor.Form1.ComboBox3.Text = "take off";  // the box's text must match exactly
  openScriptFile(editor, script);
  EXPECT_EQ(editor.Document.MissionLabel, ":Label3381");
  // Start and ten checkpoints: the second opening listed the mission of the kept label.
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 11u);
}

TEST_F(OpenAndSwitchTest, AFileThatCannotBeOpenedKeepsTheListsButSetsTheStates) {
  openScriptFile(editor, script);
  const auto block = linesOf(editor.Document.BlockLines);
  // Opening left this button off, so it is turned on here; otherwise the last check would pass
  // even if the failed open touched nothing.
  editor.Form1.Button2.Enabled = true;
  EXPECT_THROW(openScriptFile(editor, dir.path("missing.txt")), FileOpenError);
  EXPECT_EQ(linesOf(editor.Document.BlockLines), block);
  EXPECT_EQ(linesOf(editor.Document.SnapshotLines), block);
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 2u);
  EXPECT_FALSE(editor.Form1.Button2.Enabled);
}

TEST_F(OpenAndSwitchTest, AFileWithoutTheMissionLeavesEmptyListsAndTheNewFile) {
  openScriptFile(editor, script);
  const int oldEnd = editor.Document.BlockEnd;
  // The closing jump is there but the label line is not, so it is the search for the block's start
  // that fails.
  test::writeBytes(dir.path("other.txt"), "PushF 1\r\nJump @Label3382\r\n");
  try {
    // A try block instead of EXPECT_THROW, because the message and the index are checked too.
    openScriptFile(editor, dir.path("other.txt"));
    ADD_FAILURE() << "no error";
  } catch (const ListIndexError& error) {
    EXPECT_STREQ(error.what(),
                 "The mission \"Cargo Haul\" has no label line \":Label3372\" in this file.");
    EXPECT_EQ(error.index(), -1);
  }
  EXPECT_EQ(editor.Document.FileLines.count(), 2);
  EXPECT_EQ(editor.Document.BlockLines.count(), 0);
  EXPECT_EQ(editor.Document.SnapshotLines.count(), 0);
  EXPECT_TRUE(editor.Form1.ListBox1.Items.empty());
  EXPECT_EQ(editor.Document.BlockStart, -1);
  // BlockEnd keeps the previous block's value, so BlockStart is the one that tells whether there
  // is a block.
  EXPECT_EQ(editor.Document.BlockEnd, oldEnd);
}

TEST_F(OpenAndSwitchTest, TheMissionSwitchCutsAnotherBlockAndDropsEdits) {
  openScriptFile(editor, script);
  editor.Form1.LabeledEdit1.Text = "5";
  editor.Form1.Edit1.Text = "-90";
  editor.Form1.ListBox1.ItemIndex = 1;
  pickMission(4);
  EXPECT_EQ(editor.Document.MissionLabel, ":Label3376");
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 6u);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, -1);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "");
  EXPECT_EQ(editor.Form1.Edit1.Text, "");

  editor.Document.BlockLines.put(1, "PushF 999");
  ASSERT_TRUE(hasPendingChange(editor.Document));
  user.answers = {MessageAnswer::No};
  pickMission(0);
  EXPECT_EQ(user.shown.size(), 1u) << "asked once, answered No";
  // Coming back cuts the block from the file's lines again; the edit was made only in BlockLines.
  pickMission(4);
  EXPECT_EQ(editor.Document.BlockLines[1], "PushF 4") << "the edit is gone";
  EXPECT_FALSE(hasPendingChange(editor.Document));
}

// The typed value survives, so the fields are cleared only when a file is open.
TEST_F(OpenAndSwitchTest, TheMissionSwitchDoesNothingWithoutAFile) {
  editor.Form1.LabeledEdit1.Text = "5";
  pickMission(3);
  EXPECT_EQ(editor.Document.MissionLabel, "");
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "5");
}

// A switch whose block cannot be cut out, or is too short to list, leaves
// nothing to edit: no change is pending, so nothing asks to be saved.
TEST_F(OpenAndSwitchTest, AFailedSwitchLeavesNoChangePending) {
  // The file holds a full block for index 0, nothing for index 1 and three lines for index 2, so
  // opening succeeds and the two switches fail in different ways.
  std::vector<std::string> lines =
      test::missionBlock(72, {"1", "2", "3"}, "0", test::numberedRecords(1));
  for (const char* line : {":Label3374", "PushF 1", "Jump @Label3382"}) lines.push_back(line);
  test::writeBytes(script, joinLines(lines));
  openScriptFile(editor, script);
  EXPECT_THROW(pickMission(1), ListIndexError);  // no label line
  EXPECT_EQ(editor.Document.BlockLines.count(), 0);
  EXPECT_FALSE(hasPendingChange(editor.Document));
  EXPECT_THROW(pickMission(2), ListIndexError);  // three lines: too short to list
  EXPECT_EQ(editor.Document.BlockLines.count(), 3);
  EXPECT_FALSE(hasPendingChange(editor.Document));
}

// The sample script shipped with the program opens, and each of its ten
// missions lists a Start entry and its checkpoints.
TEST_F(OpenAndSwitchTest, TheSampleScriptListsAllTenMissions) {
  openScriptFile(editor, std::string(PENNARIL_EXAMPLES_DIR) + "/ten-missions.txt");
  for (int k = 0; k < 10; ++k) {
    pickMission(k);
    // Three entries mean Start and at least two checkpoints. ASSERT ends the test before the lines
    // below index into a list that is too short.
    ASSERT_GE(editor.Form1.ListBox1.Items.size(), 3u) << kMissionNames[static_cast<std::size_t>(k)];
    EXPECT_EQ(editor.Form1.ListBox1.Items[0], "Start");
    EXPECT_EQ(editor.Form1.ListBox1.Items[1], "Checkpoint 1");
  }
}

}  // namespace
}  // namespace pennaril
