/*
 * Drives the editor through its form handlers, as a user would, and compares what a save leaves on
 * disk, in the document and in the window with what is expected. A test queues file choices and
 * answers in the scripted user before it calls a handler, because the dialogs and questions take
 * them from there while the handler runs. The usual path is open, typeX, withBlock for the
 * expected lines, save, then readBytes on the result. The later tests turn to the save-changes
 * question in front of the other commands, to typed text that is no number, and to the window
 * title while a box is open.
 */
#include "editor/saving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/new_block.h"
#include "editor/open_and_switch.h"
#include "editor/value_entry.h"
#include "editor/window_texts.h"
#include "program_folder.h"
#include "script/script_document.h"
#include "text/errors.h"
#ifndef _WIN32
#include "failing_file_calls.h"
#endif

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::joinLines;
using test::readBytes;
using Lines = std::vector<std::string>;

// The in-place test runs once for each entry, so an encoding that is not listed here is not
// covered by it.
constexpr TextEncoding kAllEncodings[] = {TextEncoding::Ansi, TextEncoding::Utf8,
                                          TextEncoding::Utf16LE, TextEncoding::Utf16BE};

class SavingTest : public testing::Test {
 protected:
  // The program folder is set first, so that FormCreate already runs with the test's own folder.
  SavingTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
  }

  // Writes `lines` in `encoding` to the script file and opens its mission `mission`.
  void open(const Lines& lines, TextEncoding encoding = TextEncoding::Ansi, int mission = 0) {
    // Written again on each call, so a loop that reopens the script starts from the same bytes
    // whatever the round before saved onto it.
    test::writeBytes(script, test::fileBytes(encoding, joinLines(lines)));
    // The box has to name the mission before N2Click runs, since that decides which block is cut
    // out of the script.
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(mission)]);
    user.filesToOpen = {script};
    // With an edit still pending, this asks whether to save it before it opens anything, so a
    // reopening test may see that question in user.shown too.
    N2Click(editor);
  }

  // Selects list entry `position` and types `text` into the X field.
  void typeX(int position, const std::string& text) {
    // The entry is selected before the text is set, because selecting fills the fields from the
    // block and would overwrite it. Entry 0 is the start and entry n is checkpoint n.
    test::clickEntry(editor, position);
    editor.Form1.LabeledEdit1.Text = text;
    // The key handler is what carries the text into the block; setting Text alone changes the
    // field and leaves the block as it was.
    LabeledEdit1KeyUp(editor);
  }

  // Saving onto an existing file other than the open one brings up a question, so a Yes is put
  // ahead of the answers a test has already queued. Saving onto Document.FilePath asks nothing,
  // and a Yes queued for it would stay behind and answer some later question.
  void save(const std::string& path) {
    user.filesToSave = {path};
    // Replacing another file that exists takes the user's Yes.
    if (path != editor.Document.FilePath && fs::exists(path))
      user.answers.push_front(MessageAnswer::Yes);
    N3Click(editor);
  }

  // The script's lines with those of mission `k` replaced by the block's, tags removed.
  Lines withBlock(Lines lines, int k) {
    // The replacement is the block as it stands at the moment of the call, so call this while
    // BlockLines holds the edit to compare and before a command clears it. It works with the
    // selection's tags in place as well as after a save has removed them. `lines` must hold
    // mission k's label and an end line after it, since neither search result is checked.
    const auto label = std::find(lines.begin(), lines.end(), missionLabel(k));
    const auto end = std::find(label, lines.end(), "Jump @Label3382");
    Lines block = test::linesOf(editor.Document.BlockLines);
    for (auto& line : block) {
      for (const char* tag : {"PushF_x", "PushF_y", "PushF_z", "PushF_rotate"}) {
        // For "PushF_x 7,5" the tag is 7 characters long, so " 7,5" is kept and the line becomes
        // "PushF 7,5". The result starts with no other tag, so the remaining rounds leave it
        // alone.
        if (line.starts_with(tag)) line = "PushF" + line.substr(std::string(tag).size());
      }
    }
    lines.erase(label, end + 1);
    lines.insert(label, block.begin(), block.end());
    return lines;
  }

  // Hands back the message, so that a test can compare the whole text. An exception of an
  // unrelated type passes through and fails the test, and a command that throws nothing yields "no
  // error", which then shows up in the failed comparison.
  std::string createErrorOf(const std::function<void()>& command) {
    try {
      command();
    } catch (const FileCreateError& error) {
      return error.what();
    }
    return "no error";
  }

  // The order of these members matters: script and saved are built from folder, and editor is
  // built from user. Destruction runs backwards, so the editor goes while the user and the folder
  // still exist.
  test::ProgramFolder folder;
  std::string script = folder.file("script.txt");
  std::string saved = folder.file("saved.txt");
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(SavingTest, AnEditedBlockGoesBackInPlaceAndEveryOtherByteStays) {
  // Hides the fixture's path of the same name: here `script` is the list of lines, while open()
  // still writes to the path.
  const Lines script = test::tenMissionScript();
  for (TextEncoding encoding : kAllEncodings) {
    open(script, encoding, 2);
    const int before = editor.Document.BlockLines.count();
    typeX(2, "-7,5");  // a value that had no "NegF" line
    editor.Form1.LabeledEdit2.Text = "-3";
    LabeledEdit2KeyUp(editor);
    // A negative value takes two lines: "-7,5" is kept as 7,5 followed by "NegF", and "-3" as 3
    // followed by "NegF". The block is therefore two lines longer than the stretch it was cut
    // from, and a save that overwrote line by line would run into the lines after it.
    ASSERT_EQ(editor.Document.BlockLines.count(), before + 2) << "the block grew by two NegF lines";
    // Built before the save, while the selected entry's lines still carry their tags; withBlock
    // takes those off.
    const Lines expected = withBlock(script, 2);
    save(saved);
    EXPECT_EQ(readBytes(saved), test::fileBytes(encoding, joinLines(expected)))
        << encodingName(encoding);
    EXPECT_FALSE(hasPendingChange(editor.Document));
  }
}

#ifndef _WIN32
// The file is in place but its folder could not be synced: the window says
// it is saved, then warns that it may not be on the disk yet.
TEST_F(SavingTest, ASaveWhoseFolderCannotBeSyncedIsSavedAndThenWarnedOf) {
  const Lines lines = test::tenMissionScript();
  open(lines, TextEncoding::Ansi, 2);
  typeX(2, "-7,5");
  const Lines expected = withBlock(lines, 2);
  // Cleared here so that the two boxes counted below are those of the save.
  user.shown.clear();
  {
    // The second sync is the folder's, after the rename.
    const test::FailingFileCalls failing({test::Call::Fsync, 2});
    save(saved);
    // Makes sure that the injected failure struck, and did so after the rename. Otherwise a change
    // in the number of sync calls would leave the save undisturbed, and the checks below would
    // fail without showing why.
    ASSERT_TRUE(test::faultSeen.struckAfterRename);
  }
  EXPECT_EQ(readBytes(saved), test::fileBytes(TextEncoding::Ansi, joinLines(expected)));
  // The new file is already in place at this point, so the failed folder sync must not leave the
  // edit marked as unsaved.
  EXPECT_FALSE(hasPendingChange(editor.Document));
  ASSERT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(user.shown[0].text, editor.Texts.MB_Saved_Text);
  EXPECT_EQ(user.shown[1].icon, MessageIcon::Warning);
  EXPECT_NE(user.shown[1].text.find("\"" + saved + "\""), std::string::npos) << user.shown[1].text;
  // The warning has to give the system's own reason next to the quoted path; EIO is the error the
  // failing sync reports.
  EXPECT_NE(user.shown[1].text.find(systemReason(EIO)), std::string::npos) << user.shown[1].text;
}
#endif

TEST_F(SavingTest, TwoSavesReplaceExactlyTheCurrentBlockEachTime) {
  const Lines script = test::tenMissionScript();
  open(script, TextEncoding::Utf8, 4);
  typeX(1, "-1");  // grows: the first checkpoint's X was negative, now ...
  typeX(3, "-9");  // ... and a third checkpoint's X becomes negative
  save(saved);
  // Taken after the save, when BlockLines has no tags left. It then serves as the base for the
  // second save.
  const Lines first = withBlock(script, 4);
  EXPECT_EQ(readBytes(saved), test::fileBytes(TextEncoding::Utf8, joinLines(first)));
  typeX(1, "1");
  typeX(3, "9");  // both signs removed: the block shrinks below its size on disk
  save(saved);
  // The base is `first` and not `script`, because the second save must replace the block at the
  // size the first save gave it. Going by the size from opening would cut at the wrong end line as
  // soon as a "NegF" had been added or removed.
  EXPECT_EQ(readBytes(saved), test::fileBytes(TextEncoding::Utf8, joinLines(withBlock(first, 4))));
  // The document's own copy has to match the disk too, since the next save and the next mission
  // switch start from it.
  EXPECT_EQ(test::linesOf(wholeFileOf(editor.Document)), withBlock(first, 4));
}

// With the block's end line as the last line of the file, nothing follows the place where the
// block goes back, and the text must still close with a line ending.
TEST_F(SavingTest, ABlockThatEndsTheFileEndsItWithCrLf) {
  Lines script = {"PushS 1", "LocalVar"};
  const Lines block = test::missionBlock(72, {"1", "2", "3"}, "0", test::numberedRecords(2));
  script.insert(script.end(), block.begin(), block.end());
  open(script);
  typeX(1, "-4");
  save(saved);
  const std::string bytes = readBytes(saved);
  EXPECT_TRUE(bytes.ends_with("RefSet\r\nJump @Label3382\r\n"));
  EXPECT_EQ(bytes, joinLines(withBlock(script, 0)));
}

TEST_F(SavingTest, SaveWithASelectionWritesNoTagAndLeavesNothingSelected) {
  open(test::tenMissionScript());
  // The start entry has a turning angle as well as coordinates, so both kinds of field are edited
  // while their lines are tagged. A tag left in would reach the file as a line such as "PushF_x
  // 5".
  typeX(0, "5");
  editor.Form1.Edit1.Text = "-30";
  Edit1KeyUp(editor);
  save(saved);
  EXPECT_EQ(readBytes(saved).find("PushF_"), std::string::npos);
  const FormModel& form = editor.Form1;
  // An index of -1 means that no entry is selected. The controls that act on the selected entry go
  // off with it, while those that act on the whole block stay usable.
  EXPECT_EQ(form.ListBox1.ItemIndex, -1);
  EXPECT_EQ(form.ListBox1.Items.size(), 2u) << "the entries stay";
  EXPECT_TRUE(form.GroupBox1.Enabled && form.Button1.Enabled && form.Button3.Enabled);
  EXPECT_TRUE(form.CheckBox1.Enabled);
  EXPECT_FALSE(form.GroupBox3.Enabled || form.Button2.Enabled);
  EXPECT_EQ(form.GroupBox3.FontColor, TextColor::BtnShadow);
  EXPECT_EQ(form.GroupBox5.FontColor, TextColor::BtnShadow);
  EXPECT_EQ(form.LabeledEdit1.Text + form.Edit1.Text, "");
  // Opening shows no box here, so the single one counted is the notice of the save.
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Saved");
  EXPECT_EQ(user.shown[0].caption, "");
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Information);
  // Back at 0, the busy state that the save began has been ended again.
  EXPECT_EQ(user.busyDepth, 0);
  EXPECT_EQ(user.dialogs.back().Title, "Save");
  EXPECT_EQ(user.dialogs.back().DefaultExt, "txt");
}

TEST_F(SavingTest, SaveCancelledInItsDialogChangesNothing) {
  open(test::tenMissionScript());
  typeX(1, "-8");
  const std::string block = editor.Document.BlockLines.text();
  // nullopt stands for a dialog the user cancelled; a path stands for the file chosen.
  user.filesToSave = {std::nullopt};
  N3Click(editor);
  // Equal text means that the tags are still there too, so a cancelled dialog costs the user
  // neither the selection nor the edit.
  EXPECT_EQ(editor.Document.BlockLines.text(), block) << "the tags stay";
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-8");
  EXPECT_TRUE(hasPendingChange(editor.Document));
}

TEST_F(SavingTest, SaveWithNothingOpenOnlySaysSo) {
  N3Click(editor);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Nothing to save");
  // No dialog is recorded, so Save stops before it asks for a file.
  EXPECT_TRUE(user.dialogs.empty());
}

TEST_F(SavingTest, CreateThenSaveWritesTheThirtyFiveTemplateLinesInAnsi) {
  // The order of these cases matters. "no such mission" matches no name, so Create keeps the label
  // of the round before, which is ":Label3372" from "Cargo Haul". Placed after "Take Off" it would
  // get ":Label3381".
  const std::pair<std::string, std::string> cases[] = {
      {"Take Off", ":Label3381"}, {"Cargo Haul", ":Label3372"}, {"no such mission", ":Label3372"}};
  for (const auto& [boxText, label] : cases) {
    editor.Form1.ComboBox3.Text = boxText;
    N1Click(editor);
    // The label line and the 34 template lines.
    EXPECT_EQ(editor.Document.BlockLines.count(), 35);
    EXPECT_EQ(editor.Document.BlockLines[0], label) << boxText;
    EXPECT_EQ(editor.Form1.ListBox1.Items, (Lines{"Start", "Checkpoint 1"}));
    // A block just created does not count as a change until something is typed into it, so the
    // next round's Create has nothing to ask about.
    EXPECT_FALSE(hasPendingChange(editor.Document));
    // A file of its own: saved onto the block saved before, Yes would put the block into it.
    const std::string file = folder.file(boxText + ".txt");
    save(file);
    std::string expected = label + "\r\n";
    for (std::string_view line : kNewBlockTemplate) expected += std::string(line) + "\r\n";
    EXPECT_EQ(readBytes(file), expected);
  }
}

TEST_F(SavingTest, CreateBeforeAnyMissionWasChosenUsesAnEmptyLabel) {
  editor.Form1.ComboBox3.Text = "typed";
  N1Click(editor);
  EXPECT_EQ(editor.Document.BlockLines[0], "");
  EXPECT_EQ(editor.Document.BlockLines[1], "PushF 0");
}

TEST_F(SavingTest, ABlockCreatedWithCharactersBeyondAnsiIsRefusedByLine) {
  editor.Form1.ComboBox3.Text = "Docking";
  N1Click(editor);
  typeX(1, "Ж");  // pasted: the filter never saw it
  // Left for another entry, the text is no longer a field's that Save refuses.
  test::clickEntry(editor, 0);
  EXPECT_EQ(createErrorOf([&] { save(saved); }),
            "Cannot create file \"" + saved +
                "\". Line 13 holds the character U+0416, which the ANSI code page "
                "(Windows-1252) cannot hold");
  // The text is refused without leaving a file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_TRUE(hasPendingChange(editor.Document));
}

TEST_F(SavingTest, ASaveThatCannotBeWrittenLeavesTheOldFileAndThePendingChange) {
  open(test::tenMissionScript());
  test::writeBytes(saved, "old");
  fs::permissions(pathFromUtf8(saved), fs::perms::owner_read);
  typeX(1, "-6");
  // The target exists, so save() queues a Yes for the replace question and the failure comes from
  // the writing itself.
  EXPECT_EQ(createErrorOf([&] { save(saved); }),
            "Cannot create file \"" + saved + "\". " +
                test::systemReasonFor(test::SystemFailure::Denied));
  EXPECT_EQ(readBytes(saved), "old");
  const std::string missing = folder.file("no-folder/saved.txt");
  // Nothing exists at this path, so no question is asked; here it is the missing folder that stops
  // the save.
  EXPECT_EQ(createErrorOf([&] { save(missing); }),
            "Cannot create file \"" + missing + "\". " +
                test::systemReasonFor(test::SystemFailure::NoSuchFolder));
  EXPECT_TRUE(hasPendingChange(editor.Document));
  // A save that ends in an exception must still leave the busy state, or the window would go on
  // looking occupied.
  EXPECT_EQ(user.busyDepth, 0);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1) << "the selection stays to go on editing";
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-6");
  EXPECT_TRUE(editor.Form1.GroupBox3.Enabled);
  // find gives the index of the line, or -1 when there is none. The sign sits in a "NegF" line of
  // its own, so the typed "-6" is looked for as "PushF_x 6".
  EXPECT_GE(editor.Document.BlockLines.find("PushF_x 6"), 0) << "still tagged";
  // Windows refuses to remove a read-only file.
  fs::permissions(pathFromUtf8(saved), fs::perms::owner_write, fs::perm_options::add);
  fs::remove(pathFromUtf8(saved));
  // Neither failed save may leave a temporary file in the folder.
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_FALSE(utf8FromPath(entry.path().filename()).ends_with(".tmp")) << entry.path();
  }
}

TEST_F(SavingTest, ABlockNotCutOutWholeIsNeverWrittenBack) {
  Lines script = test::tenMissionScript();
  // The first end line in the script is the one that closes the first mission.
  const auto end = std::find(script.begin(), script.end(), "Jump @Label3382");
  *end = "Jump @Label3383";  // the first mission loses its end line: the next one's is used
  // The inserted lines move the next mission's end line more than 10001 lines away from the label.
  // The block then cannot be cut out, and open() throws instead of taking in the mission that
  // follows.
  script.insert(end + 1, 10001, "PushF 0");
  EXPECT_THROW(open(script), BlockCutOutError);
  ASSERT_FALSE(editor.Document.BlockWhole);
  ASSERT_EQ(editor.Document.BlockLines.count(), 0);
  const std::string file = editor.Document.FileLines.text();
  try {
    // Called directly on a document whose block is empty and not whole. Putting those zero lines
    // in place of the mission would delete it from the file's lines, so writeBack has to refuse.
    writeBack(editor.Document);
    ADD_FAILURE() << "no error";
  } catch (const BlockCutOutError& error) {
    EXPECT_STREQ(error.what(),
                 "The mission block \":Label3372\" was not found whole in the file, so it cannot "
                 "be put back");
  }
  EXPECT_EQ(editor.Document.FileLines.text(), file);

  editor.Document.BlockStart = -1;
  // BlockWhole is still false, yet a start of -1 is expected to be reported as a bad index and not
  // as a block that was not found.
  EXPECT_THROW(writeBack(editor.Document), ListIndexError);
  EXPECT_EQ(editor.Document.FileLines.text(), file);
}

// The save-changes prompt, for each command and each answer.
TEST_F(SavingTest, ClosingTheFileAsksAndActsOnTheAnswer) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  user.answers = {MessageAnswer::Cancel};
  N4Click(editor);
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 2u) << "Cancel keeps the block";
  EXPECT_TRUE(hasPendingChange(editor.Document));
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].caption, "Close file");
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(user.shown[0].buttons, MessageButtons::YesNoCancel);

  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {std::nullopt};
  // A Yes whose save dialog is cancelled has saved nothing, so it has to stop the command just as
  // Cancel does; closing anyway would lose the edit.
  N4Click(editor);
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 2u) << "Yes with the dialog cancelled stops too";

  user.answers = {MessageAnswer::No};
  N4Click(editor);
  EXPECT_TRUE(editor.Form1.ListBox1.Items.empty());
  // Counts cannot be negative, so a sum of 0 means that all three lists are empty.
  EXPECT_EQ(editor.Document.FileLines.count() + editor.Document.BlockLines.count() +
                editor.Document.SnapshotLines.count(),
            0);
  EXPECT_FALSE(editor.Form1.GroupBox1.Enabled);
  EXPECT_FALSE(fs::exists(saved)) << "No writes nothing";
}

TEST_F(SavingTest, YesSavesThenTheCommandGoesOn) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  // Computed before the command runs, because closing the file empties BlockLines.
  const std::string expected = joinLines(withBlock(test::tenMissionScript(), 0));
  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {saved};
  N4Click(editor);
  EXPECT_EQ(readBytes(saved), expected);
  EXPECT_TRUE(editor.Form1.ListBox1.Items.empty());
  EXPECT_EQ(editor.Document.FileLines.count(), 0);

  // Open after Yes, with its dialog cancelled: nothing is open, so nothing
  // can be added to it.
  open(test::tenMissionScript());
  // The script has been opened anew, so the open file is script.txt again and saved.txt counts as
  // another file, which brings the replace question.
  typeX(1, "-3");
  user.answers = {MessageAnswer::Yes,
                  MessageAnswer::Yes};  // save, and replace the file saved before
  user.filesToSave = {saved};
  user.filesToOpen = {std::nullopt};
  N2Click(editor);
  // The old block is dropped after the save and before the open dialog, so cancelling that dialog
  // does not bring it back. The controls must then be off, as there is no block for them to act
  // on.
  EXPECT_TRUE(editor.Document.BlockLines.empty());
  EXPECT_FALSE(editor.Form1.GroupBox1.Enabled || editor.Form1.Button1.Enabled ||
               editor.Form1.Button3.Enabled || editor.Form1.CheckBox1.Enabled);
}

TEST_F(SavingTest, TheSaveDialogOffersTheOpenFileAndAsksBeforeReplacingAnother) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  test::writeBytes(saved, "another file");
  // The first two choices go to the two rounds of the dialog. The third must not be reached, since
  // Yes in the second round ends the asking; the count of dialogs below checks this.
  user.filesToSave = {saved, saved, script};
  user.answers = {MessageAnswer::No, MessageAnswer::Yes};
  N3Click(editor);                     // saved: No, then the dialog again: saved, Yes
  ASSERT_EQ(user.dialogs.size(), 3u);  // open, save, save again
  EXPECT_EQ(user.dialogs[1].FileName, script) << "the open file, so that Enter saves in place";
  EXPECT_EQ(user.dialogs[1].InitialDir, folder.path());
  ASSERT_EQ(user.shown.size(), 3u);  // two questions, then "Saved"
  EXPECT_EQ(user.shown[0].text, "Replace saved.txt?");
  EXPECT_EQ(user.shown[0].buttons, MessageButtons::YesNo);
  EXPECT_NE(readBytes(saved), "another file");
  EXPECT_EQ(editor.Document.FilePath, saved) << "the block belongs to the file saved to";

  user.shown.clear();
  typeX(1, "-4");
  user.filesToSave = {saved};
  N3Click(editor);  // the same file: no question
  EXPECT_EQ(user.dialogs.back().FileName, saved);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Saved");

  N1Click(editor);  // after Create: no name, the folder last used
  user.filesToSave = {std::nullopt};
  N3Click(editor);
  // A created block belongs to no file, so the dialog offers no name, but the folder is remembered
  // apart from the open file.
  EXPECT_EQ(user.dialogs.back().FileName, "");
  EXPECT_EQ(user.dialogs.back().InitialDir, folder.path());
}

TEST_F(SavingTest, AfterASaveNothingIsAsked) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  save(saved);
  user.shown.clear();
  // If the saved block still counted as changed, this would show the save-changes question.
  N4Click(editor);
  EXPECT_TRUE(user.shown.empty());
}

TEST_F(SavingTest, ACommandStoppedAtTheQuestionLeavesTheWindowAsItWas) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  editor.Form1.LabeledEdit2.Text = "7";  // typed, not yet released
  // A copy taken before the commands run, so that the list can be compared with its earlier state.
  const FormModel form = editor.Form1;
  const std::string block = editor.Document.BlockLines.text();
  const auto unchanged = [&](const char* what) {
    EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1) << what;
    EXPECT_EQ(editor.Form1.ListBox1.Items, form.ListBox1.Items) << what;
    EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-2") << what;
    EXPECT_EQ(editor.Form1.LabeledEdit2.Text, "7") << what;
    EXPECT_TRUE(editor.Form1.GroupBox3.Enabled && editor.Form1.Button2.Enabled) << what;
    EXPECT_EQ(editor.Form1.GroupBox3.FontColor, TextColor::WindowText) << what;
    EXPECT_EQ(editor.Document.BlockLines.text(), block) << what << ": still tagged";
    // Checkpoints are numbered from 0 here, so list entry 1 has the number 0. With nothing
    // selected the number is -2, as the mission switch test checks.
    EXPECT_EQ(editor.Selection.SelectedNumber, 0) << what;
  };
  // The answers go to the five commands below in turn: Cancel to Open, Create and Close file, then
  // Yes to Close file, whose save dialog is cancelled, and Yes to Open, whose save goes to a
  // folder that does not exist.
  user.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel, MessageAnswer::Cancel,
                  MessageAnswer::Yes, MessageAnswer::Yes};
  user.filesToOpen = {};  // a dialog would throw: none may be shown
  user.filesToSave = {std::nullopt, folder.file("missing/x.txt")};
  N2Click(editor);
  unchanged("Open, Cancel");
  N1Click(editor);
  unchanged("Create, Cancel");
  N4Click(editor);
  unchanged("Close file, Cancel");
  N4Click(editor);
  unchanged("Close file, Yes, save dialog cancelled");
  // The exception leaves the command during the save, before Open gets as far as a dialog of its
  // own.
  EXPECT_THROW(N2Click(editor), FileCreateError);
  unchanged("Open, Yes, the save failed");
  EXPECT_EQ(editor.Document.FileLines.empty(), false);
  editor.Form1.LabeledEdit1.Text = "-25";
  LabeledEdit1KeyUp(editor);
  // The typed value lands in a line that is still tagged, so the selection and the block have
  // stayed in step through all five stopped commands.
  EXPECT_GE(editor.Document.BlockLines.find("PushF_x 25"), 0)
      << "typing goes on into the same checkpoint";

  // No lets Create go on: the edit is dropped and a 35-line block takes its place. It belongs to
  // no file, so FileLines is empty.
  user.answers = {MessageAnswer::No};
  N1Click(editor);
  EXPECT_EQ(editor.Document.BlockLines.count(), 35);
  EXPECT_TRUE(editor.Document.FileLines.empty());
}

TEST_F(SavingTest, YesThatCannotWriteStopsTheCommandAndKeepsTheLists) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {folder.file("missing/x.txt")};
  // The failed save has to end Open before the lists are cleared, or the edit would be neither on
  // disk nor in the window.
  EXPECT_THROW(N2Click(editor), FileCreateError);
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 2u);
  EXPECT_FALSE(editor.Document.FileLines.empty());
  EXPECT_TRUE(hasPendingChange(editor.Document));
}

TEST_F(SavingTest, ClosingTheWindowKeepsItOpenOnCancel) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  user.answers = {MessageAnswer::Cancel};
  // FormClose returns whether the window may close, so false keeps it open.
  EXPECT_FALSE(FormClose(editor));
  EXPECT_TRUE(hasPendingChange(editor.Document)) << "the edits stay";
  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {std::nullopt};
  EXPECT_FALSE(FormClose(editor));
  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {saved};
  EXPECT_TRUE(FormClose(editor));
  // The typed "-2" is found on disk as "PushF 2" followed by "NegF".
  EXPECT_NE(readBytes(saved).find("PushF 2\r\nNegF"), std::string::npos);
}

TEST_F(SavingTest, ClosingTheWindowWithoutChangesOrOnNoAsksOrWritesNothingMore) {
  // Nothing is open yet, so the window closes without a question.
  EXPECT_TRUE(FormClose(editor));
  open(test::tenMissionScript());
  typeX(1, "-2");
  user.answers = {MessageAnswer::No};
  EXPECT_TRUE(FormClose(editor));
  EXPECT_FALSE(fs::exists(saved));
}

TEST_F(SavingTest, TheMissionSwitchAsksBeforeDroppingAChange) {
  open(test::tenMissionScript());
  typeX(1, "-2");
  const std::string edited = editor.Document.BlockLines.text();
  // Sets the box before calling the handler, as if the user had already picked the mission. A
  // switch that is stopped therefore has to put back both the text and the index.
  auto pick = [&](int index) {
    editor.Form1.ComboBox3.ItemIndex = index;
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(index)]);
    ComboBox3Click(editor);
  };

  user.answers = {MessageAnswer::Cancel};
  pick(3);
  EXPECT_EQ(editor.Document.BlockLines.text(), edited) << "Cancel keeps the mission and its edits";
  EXPECT_EQ(editor.Form1.ComboBox3.Text, "Cargo Haul");
  EXPECT_EQ(editor.Form1.ComboBox3.ItemIndex, 0);

  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {std::nullopt};
  pick(3);
  EXPECT_EQ(editor.Form1.ComboBox3.Text, "Cargo Haul");
  EXPECT_EQ(editor.Document.BlockLines.text(), edited);

  // A save that fails keeps the mission, its block with the tags, the
  // selection and the fields, so that typing goes on.
  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {folder.file("no-folder/x.txt")};
  EXPECT_THROW(pick(3), FileCreateError);
  EXPECT_EQ(editor.Form1.ComboBox3.Text, "Cargo Haul");
  EXPECT_EQ(editor.Document.BlockLines.text(), edited);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-2");
  // Typing another value and then the old one again must bring back exactly the same block text.
  // This shows that the failed save left the tags on the lines the fields belong to.
  editor.Form1.LabeledEdit1.Text = "-25";
  LabeledEdit1KeyUp(editor);
  editor.Form1.LabeledEdit1.Text = "-2";
  LabeledEdit1KeyUp(editor);
  EXPECT_EQ(editor.Document.BlockLines.text(), edited);

  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {saved};
  pick(3);
  // Mission 0 has ":Label3372" and the labels count up from there, so mission 3 has ":Label3375".
  EXPECT_EQ(editor.Document.MissionLabel, ":Label3375");
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, -1) << "the new mission starts with nothing selected";
  EXPECT_FALSE(editor.Form1.GroupBox3.Enabled || editor.Form1.Button2.Enabled);
  EXPECT_EQ(editor.Selection.SelectedNumber, -2);
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 5u);
  EXPECT_NE(readBytes(saved).find("PushF 2\r\nNegF"), std::string::npos) << "saved, then switched";
  // The edit must be in the kept copy of the file as well as on disk, because switching back cuts
  // the mission out of that copy.
  EXPECT_NE(editor.Document.FileLines.text().find("PushF 2\r\nNegF"), std::string::npos);

  user.shown.clear();
  pick(0);
  EXPECT_TRUE(user.shown.empty()) << "no change, no question";
  EXPECT_NE(editor.Document.BlockLines.text().find("PushF 2\r\nNegF"), std::string::npos)
      << "the saved edit is in the file the block is cut from";
}

// A save that fails leaves the kept copy of the file as it was: an edit the
// user then says No to is not written by the next save, whichever way the
// failed save was asked for and whether the block alone or the whole file
// was read.
TEST_F(SavingTest, AnEditOfAFailedSaveThatIsThenDroppedIsNeverWritten) {
  // The folder "gone" is never created, so each save sent there fails.
  const std::string missing = folder.file("gone/script.txt");
  auto pick = [&](int index) {
    editor.Form1.ComboBox3.ItemIndex = index;
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(index)]);
    ComboBox3Click(editor);
  };
  // Three ways to reach the same failing save. Each queues its own answer and path, since they run
  // in turn within the loop below.
  const std::pair<const char*, std::function<void()>> failedSaves[] = {
      {"Save",
       [&] {
         user.filesToSave = {missing};
         N3Click(editor);
       }},
      {"Yes before Close file",
       [&] {
         user.answers = {MessageAnswer::Yes};
         user.filesToSave = {missing};
         N4Click(editor);
       }},
      {"Yes before another mission",
       [&] {
         user.answers = {MessageAnswer::Yes};
         user.filesToSave = {missing};
         pick(5);
       }},
  };
  const Lines lines = test::tenMissionScript();
  for (const bool wholeFile : {false, true}) {
    for (const auto& [name, failedSave] : failedSaves) {
      SCOPED_TRACE(std::string(name) + (wholeFile ? ", whole file read" : ", block alone read"));
      open(lines, TextEncoding::Utf8);
      if (wholeFile) openScriptFile(editor, script);
      // Around is set when the block alone was read and null when the whole file was. The check
      // makes sure that the two rounds really take different paths.
      ASSERT_EQ(editor.Document.Around == nullptr, wholeFile);
      typeX(1, "555");
      // In the third way the switch to mission 5 fails along with the save, so mission 0 and its
      // edit are still current afterwards.
      EXPECT_THROW(failedSave(), FileCreateError);
      user.answers = {MessageAnswer::No};
      // No drops the 555, and mission 3 is then cut out of the kept copy of the file.
      pick(3);
      ASSERT_EQ(editor.Document.MissionLabel, missionLabel(3));
      EXPECT_EQ(editor.Document.BlockLines.find("PushF 555"), -1);
      typeX(1, "777");
      // The base is the lines as first written. If the failed save had put 555 into the kept copy,
      // the save of mission 3 would carry it to disk and this comparison would fail.
      const Lines expected = withBlock(lines, 3);
      save(script);
      EXPECT_EQ(readBytes(script), test::fileBytes(TextEncoding::Utf8, joinLines(expected)));
      EXPECT_EQ(test::linesOf(wholeFileOf(editor.Document)), expected);
    }
  }
}

// A value typed into the selected entry that is no number is never written:
// Save and the Yes of the question show the warning naming the field instead.
TEST_F(SavingTest, SaveIsRefusedWhileATypedValueIsNoNumber) {
  const std::string scriptBytes = joinLines(test::tenMissionScript());
  struct Field {
    const char* name;  // the field's label in the test language
    int entry;
    // Pointers to the field and to its key handler let one loop go through different fields. The
    // entry goes with them, because the turning angle is tested on the start entry and the
    // coordinates on a checkpoint.
    EditModel FormModel::*field;
    void (*keyUp)(Editor&);
  };
  const Field fields[] = {{"X", 1, &FormModel::LabeledEdit1, LabeledEdit1KeyUp},
                          {"Z", 1, &FormModel::LabeledEdit3, LabeledEdit3KeyUp},
                          {"Turning angle", 0, &FormModel::Edit1, Edit1KeyUp}};
  for (const Field& f : fields) {
    for (const char* text : {"", "-", ",", "1,", ",5", "-,", "-12,", "1,2,3"}) {
      SCOPED_TRACE(std::string(f.name) + " '" + text + "'");
      open(test::tenMissionScript());
      test::clickEntry(editor, f.entry);
      (editor.Form1.*f.field).Text = text;
      f.keyUp(editor);
      const std::string block = editor.Document.BlockLines.text();
      // Opening the script has already recorded a dialog, so the count is compared with its value
      // from just before Save and not with 0.
      const std::size_t dialogs = user.dialogs.size();
      // From the second round on, opening also asks about the change that the refused save before
      // it left pending; that box must not be counted.
      user.shown.clear();
      N3Click(editor);
      ASSERT_EQ(user.shown.size(), 1u);
      EXPECT_EQ(user.shown[0].text, std::string(f.name) + " holds \"" + text + "\": no number");
      EXPECT_EQ(user.shown[0].caption, "Attention");
      EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
      EXPECT_EQ(user.dialogs.size(), dialogs) << "no save dialog";
      EXPECT_EQ(readBytes(script), scriptBytes);
      EXPECT_EQ((editor.Form1.*f.field).Text, text) << "the field keeps its text";
      EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, f.entry);
      EXPECT_TRUE(editor.Form1.GroupBox3.Enabled);
      EXPECT_EQ(editor.Document.BlockLines.text(), block) << "still tagged, nothing written back";
      EXPECT_TRUE(hasPendingChange(editor.Document));
    }
    // Once the value is a number, Save writes it.
    for (const char* text : {"0", "-0,5", "12"}) {
      SCOPED_TRACE(std::string(f.name) + " '" + text + "'");
      open(test::tenMissionScript());
      test::clickEntry(editor, f.entry);
      (editor.Form1.*f.field).Text = text;
      f.keyUp(editor);
      user.shown.clear();
      save(script);
      ASSERT_EQ(user.shown.size(), 1u);
      EXPECT_EQ(user.shown[0].text, "Saved");
    }
  }
}

TEST_F(SavingTest, TheYesOfEveryQuestionIsRefusedAndTheCommandStops) {
  const std::string scriptBytes = joinLines(test::tenMissionScript());
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Open", [&] { N2Click(editor); }},
      {"Create", [&] { N1Click(editor); }},
      {"Close file", [&] { N4Click(editor); }},
      {"closing the window", [&] { EXPECT_FALSE(FormClose(editor)) << "the window stays"; }},
      {"mission switch",
       [&] {
         editor.Form1.ComboBox3.ItemIndex = 3;
         editor.Form1.ComboBox3.Text = std::string(kMissionNames[3]);
         ComboBox3Click(editor);
       }},
  };
  // Opened once, outside the loop: each refused command has to leave the state that the next one
  // starts from.
  open(test::tenMissionScript());
  typeX(1, "1,");
  const std::string block = editor.Document.BlockLines.text();
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    user.shown.clear();
    user.answers = {MessageAnswer::Yes};
    const std::size_t dialogs = user.dialogs.size();
    command();  // a dialog would throw: none may be shown
    // The question comes first and the warning second, so the field is checked after the user has
    // chosen Yes.
    ASSERT_EQ(user.shown.size(), 2u);
    EXPECT_EQ(user.shown[0].text, "Save changes?");
    EXPECT_EQ(user.shown[1].text, "X holds \"1,\": no number");
    EXPECT_EQ(user.shown[1].icon, MessageIcon::Warning);
    EXPECT_EQ(user.dialogs.size(), dialogs);
    EXPECT_EQ(readBytes(script), scriptBytes);
    // The user stays where they were, with the change pending.
    EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
    EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "1,");
    EXPECT_TRUE(editor.Form1.GroupBox3.Enabled);
    EXPECT_EQ(editor.Document.BlockLines.text(), block);
    EXPECT_EQ(editor.Document.MissionLabel, missionLabel(0));
    EXPECT_EQ(editor.Form1.ComboBox3.Text, std::string(kMissionNames[0]));
    EXPECT_TRUE(hasPendingChange(editor.Document));
  }
  // No drops the change without writing it.
  user.answers = {MessageAnswer::No};
  // Text that is no number holds back a save, not a No, so the file can still be closed.
  N4Click(editor);
  EXPECT_TRUE(editor.Form1.ListBox1.Items.empty());
  EXPECT_EQ(readBytes(script), scriptBytes);
}

TEST_F(SavingTest, OnceRefusedTheValueIsFinishedAndSaved) {
  for (const bool byQuestion : {false, true}) {
    SCOPED_TRACE(byQuestion ? "Yes to closing the file" : "Save");
    open(test::tenMissionScript());
    typeX(1, "1,");
    // Used when the file is being closed. In the Save round it stays in the queue, since saving
    // onto the open file asks nothing.
    user.answers = {MessageAnswer::Yes};
    byQuestion ? N4Click(editor) : N3Click(editor);
    editor.Form1.LabeledEdit1.Text = "1,5";
    LabeledEdit1KeyUp(editor);
    user.shown.clear();
    save(script);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, "Saved");
    EXPECT_NE(readBytes(script).find("PushF 1,5\r\n"), std::string::npos);
  }
}

// The file's own values are saved as they stand: a value the user did not
// type into never holds back Save or the Yes of a question, whatever it is.
TEST_F(SavingTest, AValueNotTypedIntoNeverHoldsSaveBack) {
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Save", [&] { N3Click(editor); }},
      {"Open",
       [&] {
         user.answers = {MessageAnswer::Yes};
         // Open saves first and then shows its own dialog, which is cancelled here because the
         // save alone is of interest.
         user.filesToOpen = {std::nullopt};
         N2Click(editor);
       }},
      {"Close file",
       [&] {
         user.answers = {MessageAnswer::Yes};
         N4Click(editor);
       }},
      {"closing the window",
       [&] {
         user.answers = {MessageAnswer::Yes};
         EXPECT_TRUE(FormClose(editor));
       }},
      {"mission switch",
       [&] {
         user.answers = {MessageAnswer::Yes};
         editor.Form1.ComboBox3.ItemIndex = 3;
         editor.Form1.ComboBox3.Text = std::string(kMissionNames[3]);
         ComboBox3Click(editor);
       }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    open(test::scriptWithPointValue());
    typeX(1, "5");
    // Y shows a decimal point, which would be refused if it had been typed; it came from the file,
    // and only X is typed into.
    EXPECT_EQ(editor.Form1.LabeledEdit2.Text, "0.887");
    user.shown.clear();
    user.filesToSave = {script};
    command();
    EXPECT_EQ(readBytes(script), joinLines(test::scriptWithPointValue("5")))
        << "X written, the line with the point as it was";
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(user.shown.back().text, "Saved");
  }
}

// Only a field typed into since it was filled holds Save back, while its
// text is no number with the decimal comma; the warning names it and its text.
TEST_F(SavingTest, AFieldTypedIntoHoldsSaveBackWhileItIsNoNumber) {
  struct Case {
    std::vector<std::pair<int, std::string>> typed;  // field (0 X, 1 Y) and text, in turn
    std::string warning;                             // empty when it is saved
    std::string savedY;                              // the Y line saved
  };
  // In the case with two fields the warning names X, although Y was typed into last and is no
  // number either. The last case shows that typing the file's own "0.887" back in is accepted,
  // while "0.88", which also has a point, is refused.
  const Case cases[] = {
      {{{0, "5"}}, "", "PushF 0.887"},
      {{{1, ""}}, "Y holds \"\": no number", ""},
      {{{1, "-"}}, "Y holds \"-\": no number", ""},
      {{{1, "1.5"}}, "Y holds \"1.5\": no number", ""},
      {{{1, "0.88"}}, "Y holds \"0.88\": no number", ""},
      {{{1, "1,"}}, "Y holds \"1,\": no number", ""},
      {{{0, "1.5"}, {1, "-"}}, "X holds \"1.5\": no number", ""},
      {{{1, "1,5"}}, "", "PushF 1,5"},
      {{{1, "-"}, {1, "-0,887"}}, "", "PushF 0,887\r\nNegF"},
      {{{1, ""}, {1, "0.887"}}, "", "PushF 0.887"},
  };
  // Indexed by the field number used in the cases: 0 for X, 1 for Y.
  void (*const keyUps[])(Editor&) = {LabeledEdit1KeyUp, LabeledEdit2KeyUp};
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [field, text] : c.typed) trace += std::to_string(field) + "='" + text + "' ";
    SCOPED_TRACE(trace);
    open(test::scriptWithPointValue());
    const std::string before = readBytes(script);
    test::clickEntry(editor, 1);
    for (const auto& [field, text] : c.typed) {
      (field == 0 ? editor.Form1.LabeledEdit1 : editor.Form1.LabeledEdit2).Text = text;
      keyUps[field](editor);
    }
    user.shown.clear();
    const std::size_t dialogs = user.dialogs.size();
    save(script);
    ASSERT_EQ(user.shown.size(), 1u);
    if (!c.warning.empty()) {
      EXPECT_EQ(user.shown[0].text, c.warning);
      EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
      EXPECT_EQ(user.dialogs.size(), dialogs) << "no save dialog";
      EXPECT_EQ(readBytes(script), before) << "nothing written";
      EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
      // Each refused case types into Y last, so the last text is the one that Y must still show.
      EXPECT_EQ(editor.Form1.LabeledEdit2.Text, c.typed.back().second);
      // No dialog was shown, so the path queued by save() is still there and would be taken by a
      // later one.
      user.filesToSave.clear();
      user.answers = {MessageAnswer::No};  // the next Open drops the change
      continue;
    }
    EXPECT_EQ(user.shown[0].text, "Saved");
    const std::string bytes = readBytes(script);
    // This line follows the Y value in the script and marks where it ends, whether Y takes one
    // line or two with its "NegF".
    const std::size_t y = bytes.find("\r\nPushF 777\r\n");
    ASSERT_NE(y, std::string::npos);
    // The line break in front ties savedY to the start of a line, so the tail of a longer line
    // cannot match.
    EXPECT_TRUE(bytes.substr(0, y).ends_with("\r\n" + c.savedY)) << "the Y line saved";
  }
}

// Filled again from the block (Undo, Redo, another entry selected and this
// one again), a field shows the line's text as the program's: what the user
// typed before no longer holds Save back.
TEST_F(SavingTest, AFieldFilledAgainFromTheBlockIsNoLongerTypedInto) {
  struct Case {
    const char* name;
    std::function<void()> refill;
    std::string shownY;  // what Y shows then, saved as it stands
  };
  // After Redo, and after coming back from another entry, Y shows "1.5", which is refused when
  // typed. It is saved here because the field was filled from the block.
  const Case cases[] = {
      {"Undo", [&] { N7Click(editor); }, "0.887"},
      {"Undo and Redo",
       [&] {
         N7Click(editor);
         N8Click(editor);
       },
       "1.5"},
      {"another entry and back",
       [&] {
         test::clickEntry(editor, 2);
         test::clickEntry(editor, 1);
       },
       "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(test::scriptWithPointValue());
    editor.History.setEnabled(true);
    // Started after opening and before the edit, so that Undo has the state with "0.887" to go
    // back to.
    editor.History.start(editor);
    test::clickEntry(editor, 1);
    editor.Form1.LabeledEdit2.Text = "1.5";
    LabeledEdit2KeyUp(editor);
    // Shows that the typed "1.5" does hold the save back at first; without this the refill would
    // prove nothing.
    ASSERT_FALSE(selectedValuesCanBeSaved(editor.Form1));
    c.refill();
    ASSERT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
    EXPECT_EQ(editor.Form1.LabeledEdit2.Text, c.shownY);
    user.shown.clear();
    save(script);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, "Saved");
    EXPECT_NE(readBytes(script).find("\r\nPushF " + c.shownY + "\r\nPushF 777\r\n"),
              std::string::npos);
  }
}

// A user interface that notes the window's title each time a box opens, as
// the window shows the model before every box.
class TitleAtEachBox : public test::ScriptedUser {
 public:
  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    // Noted before the box is passed on, one title for each box, so titles[i] belongs to shown[i].
    titles.push_back(windowTitle(*editor));
    return ScriptedUser::showMessage(text, caption, icon, buttons);
  }

  // Set after construction, because the Editor itself is built from this user. It has to be set
  // before the first box opens, as showMessage uses it unchecked.
  const Editor* editor = nullptr;
  std::vector<std::string> titles;
};

// Save, and the Yes of the questions of Close file and of a mission switch:
// while the "saved" notice is open the title shows nothing pending.
TEST(SavedNoticeTest, TheTitleLosesItsStarBeforeTheSavedNoticeShows) {
  struct Case {
    const char* name;
    // Takes the editor and the user as arguments because both are built anew in each round,
    // without a fixture.
    std::function<void(Editor&, TitleAtEachBox&)> save;
  };
  const Case cases[] = {
      {"Save", [](Editor& editor, TitleAtEachBox&) { N3Click(editor); }},
      {"Yes before Close file",
       [](Editor& editor, TitleAtEachBox& user) {
         user.answers = {MessageAnswer::Yes};
         N4Click(editor);
       }},
      {"Yes before another mission",
       [](Editor& editor, TitleAtEachBox& user) {
         user.answers = {MessageAnswer::Yes};
         editor.Form1.ComboBox3.ItemIndex = 2;
         ComboBox3Click(editor);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ProgramFolder folder;
    TitleAtEachBox user;
    Editor editor{user};
    user.editor = &editor;
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
    const std::string script = folder.file("script.txt");
    test::writeBytes(script, joinLines(test::tenMissionScript()));
    user.filesToOpen = {script};
    N2Click(editor);
    test::clickEntry(editor, 1);
    editor.Form1.LabeledEdit1.Text = "5";
    LabeledEdit1KeyUp(editor);
    // The star marks a pending change. Checking it here makes sure that there is a star to lose.
    ASSERT_EQ(windowTitle(editor), "*script.txt - Pennaril");
    user.filesToSave = {script};
    c.save(editor, user);
    const auto notice = std::find_if(user.shown.begin(), user.shown.end(),
                                     [](const auto& box) { return box.text == "Saved"; });
    ASSERT_NE(notice, user.shown.end());
    // The title is looked up by the position of the notice. Looking at the window after the
    // command would be too late, since Close file has left nothing open by then.
    EXPECT_EQ(user.titles[static_cast<std::size_t>(notice - user.shown.begin())],
              "script.txt - Pennaril");
  }
}

}  // namespace
}  // namespace pennaril
