/*
 * Drives the editor through its form handlers and checks that undo and redo bring back what the
 * user saw. The fixture opens a ten-mission script with the history switched on; tests then click
 * entries, type into fields and press buttons, and the changes are recorded as steps. Typing that
 * goes on in one field of one entry is gathered into a single step, and a selection by itself is
 * none. Undo restores the block and the entry that was selected when the step began. Changes of
 * file or mission empty the history, a language switch does not.
 */
#include "editor/edit_history.h"

#include <gtest/gtest.h>

#include "editor/checkpoint_commands.h"
#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/open_and_switch.h"
#include "editor/saving.h"
#include "editor/settings_and_languages.h"
#include "editor/value_entry.h"
#include "program_folder.h"
#include "script/line_tags.h"
#include "script/script_document.h"

namespace pennaril {
namespace {

using Lines = std::vector<std::string>;

// What the user sees of the block at one moment.
struct Shown {
  std::string block;  // without tags
  Lines captions;
  int selected;
  std::string x;
  // Compares all members together, so a redo check covers selection and field text as well as the
  // block.
  bool operator==(const Shown&) const = default;
};

class EditHistoryTest : public testing::Test {
 protected:
  EditHistoryTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
    editor.History.setEnabled(true);
    script = folder.file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    // Chosen before the file is opened, since opening cuts out the mission named here.
    editor.Form1.ComboBox3.Text = "Getting Wood";  // three checkpoints
    openScriptFile(editor, script);
  }

  void click(int position) { test::clickEntry(editor, position); }

  // Puts the text in the field first and then calls the key-up handler, which has to find the new
  // text already there.
  void type(EditModel FormModel::*field, void (*keyUp)(Editor&), const std::string& text) {
    (editor.Form1.*field).Text = text;
    keyUp(editor);
  }
  void typeX(const std::string& text) { type(&FormModel::LabeledEdit1, LabeledEdit1KeyUp, text); }
  void typeY(const std::string& text) { type(&FormModel::LabeledEdit2, LabeledEdit2KeyUp, text); }

  Shown shown() const {
    // A copy, because untagAll edits the list it gets and the document must keep its tags.
    LineList block = editor.Document.BlockLines;
    untagAll(block);
    return {block.text(), editor.Form1.ListBox1.Items, editor.Form1.ListBox1.ItemIndex,
            editor.Form1.LabeledEdit1.Text};
  }

  test::ProgramFolder folder;
  test::ScriptedUser user;
  Editor editor{user};
  std::string script;
};

TEST_F(EditHistoryTest, UndoAndRedoWalkBackAndForthThroughEveryKindOfStep) {
  std::vector<Shown> states{shown()};
  std::vector<int> selectedAtStart{-1};  // the entry selected when each step began
  // states[k] is what is shown after step k, and selectedAtStart[k] the selection just before it;
  // index 0 is the opened file, with -1 as a filler. Clicks that only select are made outside
  // step, because they are not undone on their own.
  const auto step = [&](auto action) {
    selectedAtStart.push_back(editor.Form1.ListBox1.ItemIndex);
    action();
    states.push_back(shown());
  };
  click(1);
  step([&] {
    typeX("-5");
    typeX("-55");  // the same run
  });
  step([&] { typeY("7"); });  // another field: another run
  click(2);
  step([&] { typeX("4"); });
  step([&] { Button1Click(editor); });
  step([&] { typeX("8"); });
  click(2);
  step([&] { Button2Click(editor); });  // renumbering off: a gap
  step([&] { Button3Click(editor); });
  ASSERT_EQ(states.size(), 8u);
  EXPECT_EQ(states.back().captions,
            (Lines{"Start", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}));

  // The selection after a click belongs to the step that follows it.
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(editor.History.canUndo()) << k;
    editor.History.undo(editor);
    const Shown now = shown();
    EXPECT_EQ(now.block, states[k - 1].block) << "undo to state " << k - 1;
    EXPECT_EQ(now.captions, states[k - 1].captions) << k - 1;
    // The selection in states[k - 1] would be wrong here: after step 2 it is entry 1, but the
    // click on 2 came before step 3, so undoing step 3 has to select 2.
    EXPECT_EQ(now.selected, selectedAtStart[k]) << "the entry selected before step " << k;
  }
  EXPECT_FALSE(editor.History.canUndo());
  // The selected entry's lines can carry tags, which a plain comparison with the snapshot would
  // report as a change.
  EXPECT_FALSE(hasPendingChangeApartFromTags(editor.Document)) << "all undone: nothing to save";
  for (std::size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(editor.History.canRedo()) << k;
    editor.History.redo(editor);
    EXPECT_EQ(shown(), states[k]) << "redo to state " << k;
  }
  EXPECT_FALSE(editor.History.canRedo());
}

TEST_F(EditHistoryTest, UndoSelectsTheEntryOfTheStepAndTypingGoesOnThere) {
  click(1);
  typeX("-5");
  click(3);
  typeY("9");
  editor.History.undo(editor);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 3);
  EXPECT_EQ(editor.Form1.LabeledEdit2.Text, "21") << "the field shows the value before the run";
  EXPECT_GE(editor.Document.BlockLines.find("PushF_y 21"), 0) << "its lines are tagged again";
  editor.History.undo(editor);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
  // The field gets its earlier text back as it was, leading zeros included, not a rewritten
  // number.
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-00,5");
  typeX("6");  // a new change: the way forward is gone
  EXPECT_FALSE(editor.History.canRedo());
  editor.History.undo(editor);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-00,5");
  EXPECT_FALSE(editor.History.canUndo());
}

TEST_F(EditHistoryTest, ASaveAfterSomeUndosWritesWhatIsShown) {
  click(1);
  typeX("1");
  Button1Click(editor);
  typeX("2");
  editor.History.undo(editor);  // the typing into the new record
  const Shown before = shown();
  user.filesToSave = {script};
  N3Click(editor);
  LineList saved;
  saved.loadFromFile(script);
  // A second editor cuts the block out of the saved file afresh, so the comparison rests on what
  // was written and not on the first editor's state.
  Editor reader{user};
  reader.Document.FileLines = saved;
  reader.Document.MissionLabel = ":Label3374";
  cutOutBlock(reader.Document);
  EXPECT_EQ(reader.Document.BlockLines.text(), before.block);
  EXPECT_NE(before.block.find("PushF 1\r\n"), std::string::npos);
  // The added record is expected with its zeros, since the 2 typed into it was undone before the
  // save.
  EXPECT_NE(before.block.find("PushF 0\r\nPushF 0\r\nPushF 0\r\n"), std::string::npos);

  EXPECT_TRUE(editor.History.canUndo()) << "saving in place keeps the history";
  editor.History.undo(editor);
  EXPECT_TRUE(hasPendingChangeApartFromTags(editor.Document)) << "undone past the save: a change";
}

TEST_F(EditHistoryTest, OpenSwitchCloseAndSavingElsewhereStartANewHistory) {
  int typed = 0;
  const auto edited = [&] {
    click(1);
    // The counter makes each value new, so every call is a real change and the history is not
    // empty before the action under test.
    typeX(std::to_string(++typed));
    EXPECT_TRUE(editor.History.canUndo());
  };
  edited();
  editor.Form1.ComboBox3.ItemIndex = 0;
  // Answers are queued before the click that asks for them; No lets the switch go on without
  // saving.
  user.answers = {MessageAnswer::No};
  ComboBox3Click(editor);
  EXPECT_FALSE(editor.History.canUndo()) << "mission switch";
  edited();
  user.filesToSave = {folder.file("elsewhere.txt")};
  N3Click(editor);
  EXPECT_FALSE(editor.History.canUndo()) << "saved to another file";
  edited();
  user.answers = {MessageAnswer::No};
  N4Click(editor);
  EXPECT_FALSE(editor.History.canUndo()) << "Close file";
  user.filesToOpen = {script};
  N2Click(editor);
  edited();
  user.answers = {MessageAnswer::No};
  user.filesToOpen = {script};
  N2Click(editor);
  EXPECT_FALSE(editor.History.canUndo()) << "Open";
}

TEST_F(EditHistoryTest, StepsThatNoLongerFitTheBlockAreDroppedNotApplied) {
  click(1);
  typeX("3");
  click(2);
  // The label line is altered directly, so the recorded step no longer matches; undo must leave
  // the block as it is and empty the history.
  editor.Document.BlockLines.put(0, ":Label3399");  // changed behind the history's back
  const std::string block = editor.Document.BlockLines.text();
  editor.History.undo(editor);
  EXPECT_EQ(editor.Document.BlockLines.text(), block);
  EXPECT_FALSE(editor.History.canUndo());
}

TEST_F(EditHistoryTest, KeepsTheLastHundredStepsAndLittleMemory) {
  // Going round entries 1, 2 and 3 keeps neighbouring typings apart, so each makes its own step
  // and the first 20 of the 120 fall out of the limit of 100.
  for (int i = 0; i < 120; ++i) {
    click(1 + i % 3);
    typeX(std::to_string(i));
  }
  EXPECT_EQ(editor.History.steps(), EditHistory::kLimit);
  // With 100 steps kept, this allows less than 1000 bytes a step on average.
  EXPECT_LT(editor.History.bytes(), 100'000u);
  int undone = 0;
  while (editor.History.canUndo()) {
    editor.History.undo(editor);
    ++undone;
  }
  EXPECT_EQ(undone, 100);
  // The oldest step kept typed 20 into entry 3, whose value was 17 before.
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 3);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "17");
}

// A language switch while a change is pending (a typing run still open, an
// Add and a Delete before it) keeps every step: Undo brings the bytes and
// the selection back with captions in the new language, and Redo goes
// forward again.
TEST_F(EditHistoryTest, ALanguageSwitchKeepsTheStepsInTheNewLanguage) {
  const auto switchTo = [&](int index) {
    ComboBox1DropDown(editor);
    editor.Form1.ComboBox1.ItemIndex = index;
    editor.Form1.ComboBox1.Text = editor.Form1.ComboBox1.Items[static_cast<std::size_t>(index)];
    ComboBox1Click(editor);
  };
  // Only the block is kept here, since the captions will be in another language when it is
  // compared.
  const std::string opened = shown().block;
  click(3);
  Button2Click(editor);  // Delete
  const std::string afterDelete = shown().block;
  Button1Click(editor);  // Add
  click(1);
  typeX("-77");  // the run stays open
  const Shown typed = shown();
  switchTo(1);  // Other.ini: every caption begins with "Ж"
  ASSERT_EQ(editor.Form1.ListBox1.Items[1], "ЖCheckpoint 1");
  ASSERT_TRUE(editor.History.canUndo());

  editor.History.undo(editor);  // the typing
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
  EXPECT_NE(editor.Form1.LabeledEdit1.Text, "-77");
  editor.History.undo(editor);  // the Add
  EXPECT_EQ(shown().block, afterDelete);
  editor.History.undo(editor);  // the Delete
  EXPECT_EQ(shown().block, opened);
  EXPECT_EQ(editor.Form1.ListBox1.Items,
            (Lines{"ЖStart", "ЖCheckpoint 1", "ЖCheckpoint 2", "ЖCheckpoint 3"}));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 3);
  EXPECT_FALSE(editor.History.canUndo());

  // The last comparison includes captions, and typed was taken in English, so the language has to
  // be switched back first.
  switchTo(0);  // back to English with the way forward open
  for (int k = 0; k < 3; ++k) editor.History.redo(editor);
  EXPECT_EQ(shown(), typed);
  EXPECT_FALSE(editor.History.canRedo());
}

TEST_F(EditHistoryTest, WithoutTheWindowThereIsNoHistory) {
  test::ScriptedUser other;
  // A separate editor is needed because the fixture has already enabled the history of its own;
  // here setEnabled is not called, so typing leaves no step.
  Editor plain{other};
  plain.Settings.ProgramFolder = folder.path();
  FormCreate(plain);
  plain.Form1.ComboBox3.Text = "Getting Wood";
  openScriptFile(plain, script);
  test::clickEntry(plain, 1);
  plain.Form1.LabeledEdit1.Text = "5";
  LabeledEdit1KeyUp(plain);
  EXPECT_FALSE(plain.History.canUndo());
  EXPECT_EQ(plain.History.bytes(), 0u);
}

}  // namespace
}  // namespace pennaril
