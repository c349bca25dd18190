/*
 * Exercises the list of recent files the way the editor uses it: through the dialogs, by a choice
 * from the list, and with a file named from outside. Each fixture test starts the editor on its
 * own program folder, so results can be checked in the settings object and in settings.ini on
 * disk. File names and answers are queued in the ScriptedUser before a call, and its shown
 * messages are read afterwards. The window title and the Tab order of the value fields come last.
 */
#include "editor/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/main_window.h"
#include "editor/new_block.h"
#include "editor/saving.h"
#include "editor/settings_and_languages.h"
#include "editor/value_entry.h"
#include "editor/window_texts.h"
#include "program_folder.h"
#include "script/script_document.h"
#include "text/errors.h"

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class RecentFilesTest : public testing::Test {
 protected:
  // The folder and the switch for recent files are set before FormCreate, so that it starts up
  // with both in place.
  RecentFilesTest() {
    editor.Settings.ProgramFolder = folder.path();
    editor.Settings.KeepsRecentFiles = true;
    FormCreate(editor);
  }

  std::string script(const std::string& name) {
    const std::string path = folder.file(name);
    test::writeBytes(path, test::joinLines(test::tenMissionScript()));
    return path;
  }

  // The dialog takes its answer from filesToOpen, so the path is queued before the Open handler
  // runs.
  void openByDialog(const std::string& path) {
    user.filesToOpen = {path};
    N2Click(editor);
  }

  // Read from disk on each call, as raw bytes, so a byte order mark shows too.
  std::string settings() const { return test::readBytes(folder.file("settings.ini")); }

  test::ProgramFolder folder;
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(RecentFilesTest, FilesOpenedOrSavedComeFirstAndTheListKeepsEight) {
  const std::string a = script("a.txt"), b = script("b.txt");
  openByDialog(a);
  openByDialog(b);
  openByDialog(a);
  // Opening a again moved it to the front instead of adding a second entry.
  EXPECT_EQ(recentFiles(editor.Settings), (Lines{a, b}));
  EXPECT_NE(settings().find("RecentFile1=" + a + "\r\nRecentFile2=" + b + "\r\n"),
            std::string::npos);
  const std::string saved = folder.file("saved.txt");
  user.filesToSave = {saved};
  N3Click(editor);
  EXPECT_EQ(recentFiles(editor.Settings), (Lines{saved, a, b}));
  // Nine more files after three make twelve; the newest eight are f8 down to f1, so f0, saved, a
  // and b drop out.
  for (int k = 0; k < 9; ++k) openByDialog(script("f" + std::to_string(k) + ".txt"));
  const Lines files = recentFiles(editor.Settings);
  ASSERT_EQ(files.size(), 8u);
  EXPECT_EQ(files.front(), folder.file("f8.txt"));
  EXPECT_EQ(files.back(), folder.file("f1.txt"));
  EXPECT_EQ(settings().find("RecentFile9"), std::string::npos);
}

TEST_F(RecentFilesTest, ARecentFileOpensAfterTheQuestionAndAGoneOneIsDropped) {
  const std::string a = script("a.txt"), b = script("b.txt");
  openByDialog(a);
  openByDialog(b);
  test::clickEntry(editor, 1);
  editor.Form1.LabeledEdit1.Text = "5";
  LabeledEdit1KeyUp(editor);
  user.answers = {MessageAnswer::Cancel};
  // The list is b, a here and indexes count from 0, so 1 means a. Once a has been opened the order
  // is a, b, and the same index means b.
  openRecentFile(editor, 1);
  EXPECT_EQ(editor.Document.FilePath, b) << "Cancel keeps the open file";
  user.answers = {MessageAnswer::No};
  openRecentFile(editor, 1);
  EXPECT_EQ(editor.Document.FilePath, a);
  EXPECT_EQ(recentFiles(editor.Settings), (Lines{a, b}));

  fs::remove(b);
  user.shown.clear();
  openRecentFile(editor, 1);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, b + " is gone");
  EXPECT_EQ(recentFiles(editor.Settings), Lines{a});
  EXPECT_EQ(editor.Document.FilePath, a) << "the open file stays";
}

// A file named on the command line (or dropped) that is missing stops with
// the error Open gives for it, whether or not it is among the recent files,
// and the recent files stay as they were.
TEST_F(RecentFilesTest, AMissingFileNamedOnTheCommandLineGivesOpensError) {
  const std::string a = script("a.txt"), gone = script("gone.txt");
  openByDialog(gone);
  openByDialog(a);
  fs::remove(gone);
  const std::string never = folder.file("never.txt");
  // One path is in the list and the other is not. Unlike openRecentFile, which shows a message and
  // drops the entry, openNamedFile throws and leaves the list alone.
  for (const std::string& path : {gone, never}) {
    SCOPED_TRACE(path);
    // Both start empty, so if neither call throws, the prefix check fails although the two are
    // equal.
    std::string named, opened;
    try {
      openNamedFile(editor, path);
    } catch (const FileOpenError& error) {
      named = error.what();
    }
    user.filesToOpen = {path};
    try {
      N2Click(editor);
    } catch (const FileOpenError& error) {
      opened = error.what();
    }
    EXPECT_TRUE(named.starts_with("Cannot open file \"" + path + "\". ")) << named;
    EXPECT_EQ(named, opened);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
    EXPECT_EQ(recentFiles(editor.Settings), (Lines{a, gone}));
  }
}

TEST_F(RecentFilesTest, APathTheSettingsEncodingCannotHoldTurnsTheFileIntoUtf8) {
  const std::string path = script("Маршрут.txt");
  openByDialog(path);
  const std::string bytes = settings();
  EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "UTF-8 with its mark";
  EXPECT_NE(bytes.find("RecentFile1=" + path), std::string::npos);
  editor.Form1.CheckBox1.Checked = true;
  CheckBox1Click(editor);  // later writes keep the encoding
  EXPECT_TRUE(settings().starts_with("\xEF\xBB\xBFLanguage=English.ini"));
}

TEST_F(RecentFilesTest, SettingsThatCannotBeWrittenAreReportedOnceAndTheProgramGoesOn) {
  // The editor has already started with the real file; only the later writes meet the directory.
  fs::remove(folder.file("settings.ini"));
  fs::create_directory(folder.file("settings.ini"));  // no file can be written there
  openByDialog(script("a.txt"));
  openByDialog(script("b.txt"));
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text.substr(0, 18), "Settings not saved");
  EXPECT_EQ(editor.Document.FilePath, folder.file("b.txt"));
}

TEST_F(RecentFilesTest, TheTitleNamesTheFileAndMarksAPendingChange) {
  EXPECT_EQ(windowTitle(editor), "Pennaril");
  openByDialog(script("a.txt"));
  EXPECT_EQ(windowTitle(editor), "a.txt - Pennaril");
  test::clickEntry(editor, 1);
  EXPECT_EQ(windowTitle(editor), "a.txt - Pennaril") << "a selection changes nothing";
  editor.Form1.LabeledEdit1.Text = "5";
  LabeledEdit1KeyUp(editor);
  EXPECT_EQ(windowTitle(editor), "*a.txt - Pennaril");
  user.filesToSave = {editor.Document.FilePath};
  N3Click(editor);
  EXPECT_EQ(windowTitle(editor), "a.txt - Pennaril");
  N1Click(editor);
  // A new block has no file name yet, so the title shows the NewBlock text in its place.
  EXPECT_EQ(windowTitle(editor), "New mission - Pennaril");
  N4Click(editor);
  EXPECT_EQ(windowTitle(editor), "Pennaril");
}

// The third argument asks for the step backwards. With GroupBox5 off the ring is 0, 1, 2, so 2
// leads to 0; with it on, 3 joins, so 2 leads to 3, 3 to 0, and 0 backwards to 3.
TEST(NextValueField, TabGoesRoundXYZAndTheAngleOnlyForTheStartEntry) {
  FormModel form;
  form.GroupBox5.Enabled = false;
  EXPECT_EQ(nextValueField(form, 0, false), 1);
  EXPECT_EQ(nextValueField(form, 2, false), 0);
  EXPECT_EQ(nextValueField(form, 0, true), 2);
  form.GroupBox5.Enabled = true;
  EXPECT_EQ(nextValueField(form, 2, false), 3);
  EXPECT_EQ(nextValueField(form, 3, false), 0);
  EXPECT_EQ(nextValueField(form, 0, true), 3);
}

}  // namespace
}  // namespace pennaril
