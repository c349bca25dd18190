/*
 * Checks how the editor reads its settings and language files at start-up and how it writes them
 * back after a change. Each test gets its own program folder, a scripted user and an editor
 * pointed at that folder; it alters files first where needed, then starts the editor through
 * FormCreate and drives the language box or the option box as a user would. Results are read from
 * the form model, from the messages shown and from the bytes of settings.ini. A second Editor on
 * the same folder plays the next start of the program.
 */
#include "editor/settings_and_languages.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>

#include "locked_folder.h"
#endif

#include "editor/main_window.h"
#include "editor/window_texts.h"
#include "program_folder.h"
#include "text/errors.h"
#include "text/file_path.h"

namespace pennaril {
namespace {

using test::readBytes;

class SettingsAndLanguagesTest : public testing::Test {
 protected:
  // Only the folder is set here. FormCreate is left to the tests, so they can still change
  // settings and language files before start-up reads them.
  SettingsAndLanguagesTest() { editor.Settings.ProgramFolder = folder.path(); }

  // The message of the open error that start-up stops with, or "started".
  std::string startUpFailure() {
    try {
      // Only FileOpenError is turned into text; another exception passes through and fails the
      // test.
      FormCreate(editor);
    } catch (const FileOpenError& error) {
      return error.what();
    }
    return "started";
  }

  // Picks language box entry `index` the way the user does: open, then choose.
  void pickLanguage(int index) {
    // The form model has no real control behind it, so the index and the shown text are both set
    // by hand, between the drop-down handler and the click handler. The index must belong to an
    // existing item.
    ComboBox1DropDown(editor);
    editor.Form1.ComboBox1.ItemIndex = index;
    editor.Form1.ComboBox1.Text = editor.Form1.ComboBox1.Items[static_cast<std::size_t>(index)];
    ComboBox1Click(editor);
  }

  test::ProgramFolder folder;
  test::ScriptedUser user;
  // The editor is built on the user, so user has to be declared before it; members are created in
  // this order and destroyed in reverse.
  Editor editor{user};
};

TEST_F(SettingsAndLanguagesTest, StartUpAppliesEveryTextOfTheLanguage) {
  ASSERT_EQ(startUpFailure(), "started");
  const FormModel& form = editor.Form1;
  EXPECT_EQ(form.Caption, "Pennaril");
  EXPECT_EQ(form.N1.Caption, "&Create");
  EXPECT_EQ(form.N4.Caption, "C&lose file");
  EXPECT_EQ(form.GroupBox1.Caption, " Checkpoints ");
  EXPECT_EQ(form.GroupBox2.Caption, " Language ");
  EXPECT_EQ(form.GroupBox3.Caption, " Checkpoint settings ");
  EXPECT_EQ(form.GroupBox4.Caption, " Coordinates ");
  EXPECT_EQ(form.GroupBox5.Caption, " Turning angle ");
  EXPECT_EQ(form.Button1.Caption, "Add");
  EXPECT_EQ(form.Button3.Caption, "Renumber");
  EXPECT_EQ(form.Button4.Caption, "About");
  EXPECT_EQ(form.CheckBox1.Caption, "Renumber automatically");
  EXPECT_EQ(editor.Texts.StartCaption, "Start");
  EXPECT_EQ(editor.Texts.CheckpointPrefix, "Checkpoint ");
  EXPECT_EQ(editor.Texts.MB_SaveChanges_Text, "Save changes?");
  EXPECT_EQ(editor.Texts.MB_SavingFile_Text, "Nothing to save");

  EXPECT_EQ(form.ComboBox1.Text, "English");
  // The second language has the same texts with "Ж" in front, which shows at a glance which
  // language a caption came from and also takes non-ASCII text through the files.
  EXPECT_EQ(form.ComboBox1.Items, (std::vector<std::string>{"English", "ЖEnglish"}));
  EXPECT_EQ(test::linesOf(editor.Languages.LanguageFileNames),
            (std::vector<std::string>{"English.ini", "Other.ini"}));
  EXPECT_EQ(form.OpenDialog1.Filter, "Text files (*.txt)|*.txt");
  EXPECT_EQ(form.SaveDialog1.Filter, "Text files (*.txt)|*.txt");
  EXPECT_EQ(form.SaveDialog1.Title, "Save");
  EXPECT_EQ(form.SaveDialog1.DefaultExt, "txt");
  EXPECT_EQ(form.ComboBox2.Items, std::vector<std::string>{"Cannonball Run"});
  EXPECT_EQ(form.ComboBox2.Text, "Cannonball Run");
  EXPECT_EQ(form.ComboBox3.Text, "Cargo Haul");
  // The box shows a text although none of its entries is chosen, so the index has to stay at -1.
  EXPECT_EQ(form.ComboBox3.ItemIndex, -1);
  EXPECT_FALSE(form.CheckBox1.Checked);
}

TEST_F(SettingsAndLanguagesTest, OnlyTheExactTextTrueTicksTheOptionAndStartUpWritesNothing) {
  for (const auto& [value, ticked] :
       std::vector<std::pair<std::string, bool>>{{"true", true}, {"True", false}, {"1", false}}) {
    // The key is in lower case here and must still be found. A start without a language key would
    // report an error and rewrite the file, as a later test shows, and the checks below would then
    // fail.
    const std::string settings =
        "language=English.ini\r\nCheckpointsRecalculation=" + value + "\r\n";
    folder.writeSettings(settings);
    // A read-only settings file, as a system-wide install has, is only read.
    ::chmod(folder.file("settings.ini").c_str(), 0444);
    // The inode is noted because a file replaced by an identical copy would pass a comparison of
    // the bytes but would have a new inode.
    struct stat before {};
    ::stat(folder.file("settings.ini").c_str(), &before);
    Editor fresh(user);
    fresh.Settings.ProgramFolder = folder.path();
    FormCreate(fresh);
    // "True" and "1" leave the box unticked: the value is compared letter by letter, not read as a
    // boolean.
    EXPECT_EQ(fresh.Form1.CheckBox1.Checked, ticked) << value;
    EXPECT_EQ(fresh.Form1.CheckBox1.Caption, "Renumber automatically") << value;
    struct stat after {};
    ::stat(folder.file("settings.ini").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << value << ": the file was not replaced";
    EXPECT_EQ(readBytes(folder.file("settings.ini")), settings) << value;
    ::chmod(folder.file("settings.ini").c_str(), 0644);
  }
}

#ifndef _WIN32
TEST_F(SettingsAndLanguagesTest, TheOptionIsWrittenInPlaceWhenTheProgramFolderIsLocked) {
  // Start-up runs before the folder is locked, so the click is the only step that meets the
  // missing rights.
  ASSERT_EQ(startUpFailure(), "started");
  test::lockFolderButNotFile(folder.path(), folder.file("settings.ini"));
  EXPECT_IN_PROCESS_WITHOUT_FOLDER_RIGHTS([&]() -> std::string {
    // In a locked folder no new file can be created beside settings.ini, so writing a copy and
    // renaming it would fail. The option can be saved only by writing into the existing file.
    editor.Form1.CheckBox1.Checked = true;
    CheckBox1Click(editor);
    return "";
  });
  // The check reads the file itself, so it holds only if the new value really reached the disk.
  EXPECT_EQ(readBytes(folder.file("settings.ini")),
            "Language=English.ini\r\nCheckpointsRecalculation=true\r\n");
  ::chmod(folder.path().c_str(), 0755);
}

#endif

TEST_F(SettingsAndLanguagesTest, ALanguageThatCannotBeReadIsReportedOnceAndEnglishTakesOver) {
  // Joining with an empty name leaves a separator at the end. That is the path start-up tries when
  // no language is named, which is why those cases expect the error for opening a folder.
  const std::string languages = utf8FromPath(pathFromUtf8(folder.path()) / "languages" / "");
  // "Language =" counts as no Language key because the blank belongs to the key. The last four
  // names are refused for their form, with a reason of the engine's own instead of the system's,
  // whether or not such a file exists.
  const struct {
    const char* name;
    std::string settings;
    std::string message;
  } cases[] = {
      {"no Language", "CheckpointsRecalculation=true\r\n",
       "Cannot open file \"" + languages + "\". " +
           test::systemReasonFor(test::SystemFailure::IsFolder)},
      {"a missing file", "Language=Missing.ini\r\n",
       "Cannot open file \"" + languages + "Missing.ini\". " +
           test::systemReasonFor(test::SystemFailure::NoSuchFile)},
      {"a blank before =", "Language =English.ini\r\n",
       "Cannot open file \"" + languages + "\". " +
           test::systemReasonFor(test::SystemFailure::IsFolder)},
      {"a path out of the folder", "Language=../settings.ini\r\n",
       "Cannot open file \"" + languages +
           "../settings.ini\". A language must be a file name inside the folder \"languages\""},
      {"a folder in the name", "Language=sub/English.ini\r\n",
       "Cannot open file \"" + languages +
           "sub/English.ini\". A language must be a file name inside the folder \"languages\""},
      {"a drive in the name", "Language=C:English.ini\r\n",
       "Cannot open file \"" + languages +
           "C:English.ini\". A language must be a file name inside the folder \"languages\""},
      {"a stream in the name", "Language=English.ini:stream\r\n",
       "Cannot open file \"" + languages +
           "English.ini:stream\". A language must be a file name inside the folder \"languages\""},
  };
  // A fallback that took the first file in the list would pick this one and show captions with
  // "Ж", so the caption check below tells the two apart.
  folder.writeLanguage("Another.ini", test::otherTexts());  // before English by name
  for (const auto& c : cases) {
    folder.writeSettings(c.settings);
    // The same user serves all rounds, so the list is emptied to let the size check count the
    // messages of this round alone.
    user.shown.clear();
    Editor fresh(user);
    fresh.Settings.ProgramFolder = folder.path();
    FormCreate(fresh);
    ASSERT_EQ(user.shown.size(), 1u) << c.name;
    EXPECT_EQ(user.shown[0].text, errorBoxText(c.message)) << c.name;
    EXPECT_EQ(user.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(fresh.Form1.Caption, "Pennaril") << c.name << ": English, not the first by name";
    // The fallback must reach both the settings in memory and the file; otherwise the same message
    // would come back at the next start.
    EXPECT_EQ(fresh.Settings.SettingsList.value("Language"), "English.ini") << c.name;
    EXPECT_NE(readBytes(folder.file("settings.ini")).find("Language=English.ini\r\n"),
              std::string::npos)
        << c.name << ": the next start opens in English";
  }

  // Without any language file that can be read, the start stops as before.
  for (const char* name : {"English.ini", "Other.ini", "Another.ini"}) {
    std::filesystem::remove(folder.file(std::string("languages/") + name));
  }
  folder.writeSettings("Language=Missing.ini\r\n");
  // With no fallback left, the error names the language that was asked for, Missing.ini, and not
  // English.ini.
  EXPECT_EQ(startUpFailure(), "Cannot open file \"" + languages + "Missing.ini\". " +
                                  test::systemReasonFor(test::SystemFailure::NoSuchFile));
  // Without settings.ini there is no language to fall back from, and start-up stops at that file.
  std::filesystem::remove(folder.file("settings.ini"));
  EXPECT_EQ(startUpFailure(), "Cannot open file \"" + folder.file("settings.ini") + "\". " +
                                  test::systemReasonFor(test::SystemFailure::NoSuchFile));
}

TEST_F(SettingsAndLanguagesTest, TheLanguageBoxListsTheFilesOfTheProgramFolder) {
  test::KeyValues unnamed = test::englishTexts();
  // The language's display name is stored under Text, the first entry of the list.
  unnamed.erase(unnamed.begin());  // no Text key
  folder.writeLanguage("Unnamed.ini", unnamed);
  test::writeBytes(folder.file("languages/notes.txt"), "not a language");
  ASSERT_EQ(startUpFailure(), "started");
  // A language without a name keeps an empty entry instead of being left out. Entries and file
  // names then still match by position: index 2 is Unnamed.ini in both.
  EXPECT_EQ(editor.Form1.ComboBox1.Items, (std::vector<std::string>{"English", "ЖEnglish", ""}));
  EXPECT_EQ(editor.Languages.LanguageFileNames.count(), 3);
}

TEST_F(SettingsAndLanguagesTest, ASwitchAppliesTheLanguageRenumbersCaptionsAndIsRemembered) {
  ASSERT_EQ(startUpFailure(), "started");
  // The records are numbered 0, 5 and 2, out of step with their positions. Captions show the
  // number plus one, so 5 must give "Checkpoint 6"; counting by position would give 2.
  test::putBlock(
      editor,
      test::missionBlock(72, {"1", "2", "3"}, "0",
                         {{{"1", "1", "1"}, "0"}, {{"2", "2", "2"}, "5"}, {{"3", "3", "3"}, "2"}}));
  editor.Form1.ListBox1.ItemIndex = 2;
  pickLanguage(1);
  EXPECT_EQ(editor.Form1.Caption, "ЖPennaril");
  EXPECT_EQ(editor.Form1.N3.Caption, "Ж&Save");
  EXPECT_EQ(editor.Form1.GroupBox5.Caption, " ЖTurning angle ");
  EXPECT_EQ(editor.Form1.ListBox1.Items,
            (std::vector<std::string>{"ЖStart", "ЖCheckpoint 1", "ЖCheckpoint 6", "ЖCheckpoint 3"}))
      << "each entry keeps its record's number";
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2) << "the selection stays";
  EXPECT_EQ(editor.Form1.ComboBox2.Text, "ЖCannonball Run");
  EXPECT_EQ(editor.Form1.OpenDialog1.Filter, "ЖText files (*.txt)|*.txt");
  EXPECT_EQ(editor.Form1.SaveDialog1.Title, "Save") << "the title of the start-up language";
  EXPECT_EQ(readBytes(folder.file("settings.ini")),
            "Language=Other.ini\r\nCheckpointsRecalculation=false\r\n");
  // Each switch to the busy cursor adds one and each switch back takes one away, so zero means the
  // calls were balanced.
  EXPECT_EQ(user.busyDepth, 0) << "the busy cursor is taken back";

  // A new editor shares no state with the first, so it can know the choice only from settings.ini.
  Editor next(user);
  next.Settings.ProgramFolder = folder.path();
  FormCreate(next);
  EXPECT_EQ(next.Form1.Caption, "ЖPennaril");
}

TEST_F(SettingsAndLanguagesTest, AListWithOnlyTheStartEntryKeepsItsCaption) {
  ASSERT_EQ(startUpFailure(), "started");
  // With no records the list holds the start entry alone, which must still be translated.
  test::putBlock(editor, test::missionBlock(72, {"1", "2", "3"}, "0", {}));
  pickLanguage(1);
  EXPECT_EQ(editor.Form1.ListBox1.Items, std::vector<std::string>{"ЖStart"});
}

TEST_F(SettingsAndLanguagesTest, PickingTheShownLanguageDoesNothing) {
  // Twin.ini is listed third, at index 2, under the name "English" that the box already shows.
  folder.writeLanguage("Twin.ini", test::englishTexts());  // the same display name
  ASSERT_EQ(startUpFailure(), "started");
  // The file is removed after start-up, so any write during the two picks would show up as a new
  // file.
  std::filesystem::remove(folder.file("settings.ini"));
  pickLanguage(0);
  pickLanguage(2);
  EXPECT_FALSE(std::filesystem::exists(folder.file("settings.ini"))) << "no file was written";
  EXPECT_EQ(user.busyDepth, 0);
}

TEST_F(SettingsAndLanguagesTest, ASwitchToAnUnreadableLanguageChangesNeitherTextsNorSettings) {
  ASSERT_EQ(startUpFailure(), "started");
  const std::string settings = readBytes(folder.file("settings.ini"));
  // The file goes after start-up has listed it, so the box still offers a language that can no
  // longer be read.
  std::filesystem::remove(folder.file("languages/Other.ini"));
  EXPECT_THROW(pickLanguage(1), FileOpenError);
  // The texts, the setting in memory and the file must all be as before, so the language has to be
  // read in full before any of them is changed.
  EXPECT_EQ(editor.Form1.Caption, "Pennaril");
  EXPECT_EQ(editor.Settings.SettingsList.value("Language"), "English.ini");
  EXPECT_EQ(readBytes(folder.file("settings.ini")), settings) << "the next start is in English";
  EXPECT_EQ(user.busyDepth, 0) << "the busy cursor is taken back on failure too";
}

TEST_F(SettingsAndLanguagesTest, TheOptionIsWrittenEachTimeTheBoxChanges) {
  ASSERT_EQ(startUpFailure(), "started");
  editor.Form1.CheckBox1.Checked = true;
  CheckBox1Click(editor);
  EXPECT_EQ(readBytes(folder.file("settings.ini")),
            "Language=English.ini\r\nCheckpointsRecalculation=true\r\n");
  // Going back to false checks that the old value is replaced, not followed by a second line. Both
  // words are in lower case, and start-up accepts only "true" in that form.
  editor.Form1.CheckBox1.Checked = false;
  CheckBox1Click(editor);
  EXPECT_EQ(readBytes(folder.file("settings.ini")),
            "Language=English.ini\r\nCheckpointsRecalculation=false\r\n");
}

}  // namespace
}  // namespace pennaril
