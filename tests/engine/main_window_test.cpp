/*
 * Runs the main window's handlers on an Editor with no real window and compares the form model,
 * the document's line lists and the dialogs asked for with what is expected. The fixture prepares
 * a program folder and a script file, and a ScriptedUser answers the open dialog from a queue, so
 * a test fills the queue before it calls N2Click. The control states are gathered into one value,
 * so that a single comparison covers a whole row of the state table. The WindowTexts tests need no
 * editor: they pass strings through the text functions and check the results.
 */
#include "editor/main_window.h"

#include <gtest/gtest.h>

#include "editor/window_texts.h"
#include "program_folder.h"
#include "script/line_tags.h"
#include "script/script_document.h"

namespace pennaril {
namespace {

using test::joinLines;

// The enabled states and colours of the state table, one row at a time.
struct ControlStates {
  // The order matters: of() and the two constants below fill these members by position, and a
  // swapped bool would still compile.
  bool group1, add, del, recalc, check, group3;
  TextColor colour1, colour3, colour5;

  // GroupBox5 gives its colour only. Its Enabled flag is not part of the row, so a test that cares
  // about it has to check it separately.
  static ControlStates of(const FormModel& f) {
    return {f.GroupBox1.Enabled,   f.Button1.Enabled,     f.Button2.Enabled,
            f.Button3.Enabled,     f.CheckBox1.Enabled,   f.GroupBox3.Enabled,
            f.GroupBox1.FontColor, f.GroupBox3.FontColor, f.GroupBox5.FontColor};
  }
  bool operator==(const ControlStates&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ControlStates; without it a failure would show raw bytes.
void PrintTo(const ControlStates& s, std::ostream* out) {
  *out << "group1 " << s.group1 << " add " << s.add << " delete " << s.del << " recalc " << s.recalc
       << " check " << s.check << " group3 " << s.group3 << " colours "
       << static_cast<int>(s.colour1) << static_cast<int>(s.colour3) << static_cast<int>(s.colour5);
}

constexpr auto kText = TextColor::WindowText;
constexpr auto kShadow = TextColor::BtnShadow;
const ControlStates kStartStates{false, false,   false,   false,  false,
                                 false, kShadow, kShadow, kShadow};
// Against the start, the first group, add, recalculate and the check box become usable; delete and
// the third group wait for a checkpoint.
const ControlStates kOpenedStates{true, true, false, true, true, false, kText, kShadow, kShadow};

class MainWindowTest : public testing::Test {
 protected:
  MainWindowTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
    test::writeBytes(script, joinLines(test::tenMissionScript()));
  }

  // Members are built in this order: script asks folder for its path, and editor is given user, so
  // each must follow the one it uses.
  test::ProgramFolder folder;
  std::string script = folder.file("script.txt");
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(MainWindowTest, TheWindowStartsWithNothingUsableButTheMenuAndBoxes) {
  EXPECT_EQ(ControlStates::of(editor.Form1), kStartStates);
  EXPECT_TRUE(editor.Form1.GroupBox5.Enabled);
  EXPECT_TRUE(editor.Form1.ListBox1.Items.empty());
}

TEST_F(MainWindowTest, OpenShowsTheListOfTheChosenFile) {
  // One answer for each N2Click: the file first, then nullopt for a cancelled dialog.
  user.filesToOpen = {script, std::nullopt};
  N2Click(editor);
  EXPECT_EQ(ControlStates::of(editor.Form1), kOpenedStates);
  EXPECT_EQ(editor.Form1.ListBox1.Items, (std::vector<std::string>{"Start", "Checkpoint 1"}));
  N2Click(editor);
  ASSERT_EQ(user.dialogs.size(), 2u);
  EXPECT_EQ(user.dialogs[0].Filter, "Text files (*.txt)|*.txt");
  EXPECT_EQ(user.dialogs[0].FileName, "");
  EXPECT_EQ(user.dialogs[1].FileName, script) << "the dialog keeps the file last chosen";
}

TEST_F(MainWindowTest, TheClosingHeadTakesEffectEvenWhenTheDialogIsCancelled) {
  user.filesToOpen = {script, std::nullopt};
  N2Click(editor);
  // As after a click on a checkpoint: the settings group usable, lines tagged.
  FormModel& form = editor.Form1;
  form.ListBox1.ItemIndex = 1;
  form.GroupBox3.SetUsable(true);
  form.GroupBox5.FontColor = kText;
  form.Button2.Enabled = true;
  form.LabeledEdit1.Text = "-10,5";
  form.Edit1.Text = "90";
  ASSERT_EQ(editor.Document.BlockLines[13], "PushF 00,5");
  editor.Document.BlockLines.put(13, "PushF_x 00,5");

  // The queue now answers nullopt. The deletion button, the third group and the fifth colour set
  // by hand above must still fall back to the opened state.
  N2Click(editor);
  EXPECT_EQ(ControlStates::of(form), kOpenedStates) << "the checkpoint group keeps its state";
  EXPECT_EQ(form.ListBox1.ItemIndex, -1);
  EXPECT_EQ(form.ListBox1.Items.size(), 2u) << "the list stays";
  EXPECT_EQ(form.LabeledEdit1.Text, "");
  EXPECT_EQ(form.Edit1.Text, "");
  EXPECT_FALSE(hasPendingChange(editor.Document)) << "the tag is gone";
}

TEST_F(MainWindowTest, CloseFileEmptiesTheListsAndGreysTheWindowAsAtStart) {
  user.filesToOpen = {script};
  N2Click(editor);
  N4Click(editor);
  EXPECT_EQ(ControlStates::of(editor.Form1), kStartStates);
  EXPECT_TRUE(editor.Form1.ListBox1.Items.empty());
  EXPECT_EQ(editor.Document.FileLines.count(), 0);
  EXPECT_EQ(editor.Document.BlockLines.count(), 0);
  EXPECT_EQ(editor.Document.SnapshotLines.count(), 0);

  N4Click(editor);  // with nothing loaded: asks nothing, changes nothing
  EXPECT_EQ(ControlStates::of(editor.Form1), kStartStates);
  EXPECT_TRUE(user.shown.empty());
}

TEST_F(MainWindowTest, UntagAllPutsPushFBackInEveryLine) {
  // The fifth line carries two tags and loses both; the capital X in the last line is no tag, so
  // that line stays as it is.
  editor.Document.BlockLines.setText(
      "PushF_x 1\r\nPushF_y 2\r\nPushF_z 3\r\nPushF_rotate 4\r\nPushF_x PushF_x\r\nPushF_X 5\r\n");
  untagAll(editor.Document.BlockLines);
  EXPECT_EQ(editor.Document.BlockLines.text(),
            "PushF 1\r\nPushF 2\r\nPushF 3\r\nPushF 4\r\nPushF PushF\r\nPushF_X 5\r\n");
}

TEST(WindowTexts, TheErrorBoxAppendsAFullStopAfterCharactersBeyondIt) {
  // The last character decides by its place relative to the full stop: ")", "-" and "'" come
  // before it in ASCII and add nothing, while "y" and "Ж" come after it and get one. An empty
  // message stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"List index out of bounds (-1)", "List index out of bounds (-1)"},
      {"Cannot open file \"a\". No such file or directory",
       "Cannot open file \"a\". No such file or directory."},
      {"Ends with a full stop.", "Ends with a full stop."},
      {"Ends with a dash -", "Ends with a dash -"},
      {"Ends with ''", "Ends with ''"},
      {"Ends with Ж", "Ends with Ж."},
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(errorBoxText(message), text) << message;
}

TEST(WindowTexts, ADialogIsTitledByItsCommandWithoutAccessKeysAndEllipsis) {
  // Only an ellipsis at the end goes, written as three full stops or as one character, together
  // with a space before it; one inside the caption stays.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"&Background...", "Background"},
      {"&Фон...", "Фон"},
      {"Open \u2026", "Open"},
      {"Save &as", "Save as"},
      {"Wait... for it", "Wait... for it"},
      {"", ""}};
  for (const auto& [caption, title] : cases) EXPECT_EQ(dialogTitle(caption), title) << caption;
}

TEST(WindowTexts, TheApplicationTitleComesFromTheProgramFileName) {
  // The name runs from the last separator, of either kind, to the first full stop after it, so
  // "pennaril.v2.exe" loses both endings. A name all in capitals is recased, one in small letters
  // is kept.
  EXPECT_EQ(applicationTitle("/usr/local/bin/Pennaril"), "Pennaril");
  EXPECT_EQ(applicationTitle("C:\\Games\\PENNARIL.EXE"), "Pennaril");
  EXPECT_EQ(applicationTitle("./pennaril.v2.exe"), "pennaril");
}

TEST_F(MainWindowTest, TheAboutLinesShowTheCommandsWithoutAccessKeys) {
  const AboutTexts about = aboutTexts(editor.Form1);
  EXPECT_EQ(about.Caption, "About");
  EXPECT_EQ(about.Label1, "Create - Ctrl+N");
  EXPECT_EQ(about.Label2, "Open - Ctrl+O");
  EXPECT_EQ(about.Label3, "Save - Ctrl+S");
  EXPECT_EQ(about.Label4, "Close file - Ctrl+F4");
}

TEST_F(MainWindowTest, DonateOpensTheDonationPage) {
  Button5Click(editor);
  // Stops the test here if no page was opened, since the next line reads the first element.
  ASSERT_EQ(user.openedPages.size(), 1u);
  EXPECT_TRUE(isWebAddress(user.openedPages[0]));
  EXPECT_FALSE(isWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(isWebAddress("javascript:alert(1)"));
}

}  // namespace
}  // namespace pennaril
