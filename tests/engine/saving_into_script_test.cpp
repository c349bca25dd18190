#include "editor/saving_into_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/new_block.h"
#include "editor/open_and_switch.h"
#include "editor/saving.h"
#include "editor/value_entry.h"
#include "program_folder.h"
#include "script/script_layout.h"
#include "text/errors.h"

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::joinLines;
using test::readBytes;
using Lines = std::vector<std::string>;

// Create, then Save onto a file that holds a script.
class SavingIntoScriptTest : public testing::Test {
 protected:
  SavingIntoScriptTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
  }

  // Create with mission k in the mission box.
  void create(int k) {
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(k)]);
    N1Click(editor);
  }

  // Types `x` into the X field of checkpoint 1.
  void typeX(const std::string& x) {
    test::clickEntry(editor, 1);
    editor.Form1.LabeledEdit1.Text = x;
    LabeledEdit1KeyUp(editor);
  }

  // The block Create makes for mission k, its checkpoint 1 at X `x`.
  static Lines newBlock(int k, const std::string& x = "0") {
    Lines block = {missionLabel(k)};
    for (std::string_view line : kNewBlockTemplate) block.emplace_back(line);
    block[12] = "PushF " + x;  // checkpoint 1's X
    return block;
  }

  // Saves onto `path`, the file dialog choosing it and `answer` given to the question.
  void saveOnto(const std::string& path, MessageAnswer answer) {
    user.filesToSave = {path};
    user.answers = {answer};
    N3Click(editor);
  }

  test::ProgramFolder folder;
  std::string script = folder.file("script.txt");
  test::ScriptedUser user;
  Editor editor{user};
};

constexpr TextEncoding kAllEncodings[] = {TextEncoding::Ansi, TextEncoding::Utf8,
                                          TextEncoding::Utf16LE, TextEncoding::Utf16BE};

// Yes, in Save's question and after the question of Close file: the old
// file with that mission's block replaced, in the file's encoding and mark.
TEST_F(SavingIntoScriptTest, YesPutsTheNewBlockInPlaceOfItsMissionsBlock) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Save", [&] { saveOnto(script, MessageAnswer::Yes); }},
      {"Yes before Close file",
       [&] {
         user.answers = {MessageAnswer::Yes, MessageAnswer::Yes};  // save, then put it in
         user.filesToSave = {script};
         N4Click(editor);
       }},
  };
  for (TextEncoding encoding : kAllEncodings) {
    for (const int k : {0, 4, 9}) {
      for (const auto& [way, save] : ways) {
        SCOPED_TRACE(std::string(encodingName(encoding)) + ", mission " + std::to_string(k) + ", " +
                     way);
        test::writeBytes(script, test::fileBytes(encoding, joinLines(test::tenMissionScript())));
        create(k);
        typeX("7,5");
        user.shown.clear();
        save();
        EXPECT_EQ(readBytes(script),
                  test::fileBytes(encoding, joinLines(test::withMissionBlock(
                                                test::tenMissionScript(), k, newBlock(k, "7,5")))));
        const auto question =
            std::find_if(user.shown.begin(), user.shown.end(), [](const auto& box) {
              return box.buttons == MessageButtons::YesNoCancel && box.icon == MessageIcon::Warning;
            });
        ASSERT_NE(question, user.shown.end());
        EXPECT_EQ(question->text, "script.txt: Yes into " + std::string(kMissionNames[k]) +
                                      ", No whole, Cancel nothing");
        EXPECT_EQ(question->caption, "Save");
        EXPECT_EQ(user.shown.back().text, "Saved");
      }
    }
  }
}

// Put in, the block belongs to the script as after Open: the next Save
// writes it in place, another mission can be picked, and nothing is asked.
TEST_F(SavingIntoScriptTest, AfterYesTheScriptIsOpenAtTheNewBlocksMission) {
  const Lines lines = test::tenMissionScript();
  test::writeBytes(script, test::fileBytes(TextEncoding::Utf16LE, joinLines(lines)));
  create(2);
  saveOnto(script, MessageAnswer::Yes);
  EXPECT_EQ(editor.Document.FilePath, script);
  EXPECT_FALSE(editor.Document.NewBlock);
  EXPECT_FALSE(hasPendingChange(editor.Document));
  typeX("-3");
  user.shown.clear();
  user.filesToSave = {script};
  N3Click(editor);
  ASSERT_EQ(user.shown.size(), 1u) << "no question: the file is the block's own";
  Lines edited = newBlock(2, "3");
  edited.insert(edited.begin() + 13, "NegF");
  const Lines expected = test::withMissionBlock(lines, 2, edited);
  EXPECT_EQ(readBytes(script), test::fileBytes(TextEncoding::Utf16LE, joinLines(expected)));

  // Another mission comes out of the script as it is now.
  editor.Form1.ComboBox3.ItemIndex = 5;
  editor.Form1.ComboBox3.Text = std::string(kMissionNames[5]);
  ComboBox3Click(editor);
  EXPECT_EQ(test::linesOf(editor.Document.BlockLines), [&] {
    const test::MissionParts parts = test::tenMissionParts(5);
    return test::missionBlock(77, parts.start, parts.angle, parts.records);
  }());
  EXPECT_EQ(test::linesOf(wholeFileOf(editor.Document)), expected);
}

// A script without the mission's block gets it after its last block's end
// line; the lines after that block stay after the new one.
TEST_F(SavingIntoScriptTest, AMissionWithoutABlockGetsItAfterTheLastBlock) {
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Ansi}) {
    for (const int k : {0, 3, 9}) {
      SCOPED_TRACE(std::string(encodingName(encoding)) + ", mission " + std::to_string(k));
      Lines lines = test::tenMissionScript();
      const auto label = std::find(lines.begin(), lines.end(), missionLabel(k));
      lines.erase(label, std::find(label, lines.end(), "Jump @Label3382") + 1);
      test::writeBytes(script, test::fileBytes(encoding, joinLines(lines)));
      create(k);
      saveOnto(script, MessageAnswer::Yes);
      Lines expected = lines;
      const auto afterLastEnd =
          std::find(expected.rbegin(), expected.rend(), "Jump @Label3382").base();
      const int at = static_cast<int>(afterLastEnd - expected.begin());
      const Lines block = newBlock(k);
      expected.insert(afterLastEnd, block.begin(), block.end());
      EXPECT_EQ(readBytes(script), test::fileBytes(encoding, joinLines(expected)));
      EXPECT_EQ(editor.Document.BlockStart, at);
      EXPECT_EQ(editor.Document.BlockEnd, at + 34);
    }
  }
}

// No replaces the whole file with the block, as Save did before; Cancel
// writes nothing and leaves the new block as it was, with no file.
TEST_F(SavingIntoScriptTest, NoReplacesTheWholeFileAndCancelWritesNothing) {
  const std::string before =
      test::fileBytes(TextEncoding::Utf8, joinLines(test::tenMissionScript()));
  test::writeBytes(script, before);
  create(9);
  typeX("4");
  saveOnto(script, MessageAnswer::Cancel);
  EXPECT_EQ(readBytes(script), before);
  EXPECT_EQ(user.dialogs.size(), 1u) << "Cancel asks for no other file";
  EXPECT_EQ(user.shown.size(), 1u) << "the question alone, no notice";
  EXPECT_TRUE(editor.Document.FilePath.empty());
  EXPECT_TRUE(editor.Document.NewBlock);
  EXPECT_TRUE(editor.Document.FileLines.empty());
  EXPECT_TRUE(hasPendingChange(editor.Document));

  saveOnto(script, MessageAnswer::No);
  EXPECT_EQ(readBytes(script), joinLines(newBlock(9, "4")));
  EXPECT_EQ(user.shown.back().text, "Saved");
  EXPECT_EQ(editor.Document.FilePath, script);
}

// A file that holds no mission label line gets the question of any file
// that exists: Yes replaces it; No shows the dialog again. A block with no
// mission's label is asked about so too.
TEST_F(SavingIntoScriptTest, AFileWithoutAScriptIsAskedAboutAsAnyOther) {
  const std::string notes = folder.file("notes.txt");
  test::writeBytes(notes, "Jump @Label3382\r\n:Label3399\r\nsome notes\r\n");
  create(1);
  user.filesToSave = {notes, notes};
  user.answers = {MessageAnswer::No, MessageAnswer::Yes};
  N3Click(editor);
  ASSERT_EQ(user.shown.size(), 3u);
  EXPECT_EQ(user.shown[0].text, "Replace notes.txt?");
  EXPECT_EQ(user.shown[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(user.shown[1].text, "Replace notes.txt?");
  EXPECT_EQ(readBytes(notes), joinLines(newBlock(1)));

  // Create before any mission was picked: an empty label, no mission's block.
  test::writeBytes(script, joinLines(test::tenMissionScript()));
  editor.Form1.ComboBox3.Text = "typed";
  editor.Document.MissionLabel.clear();
  N1Click(editor);
  user.shown.clear();
  saveOnto(script, MessageAnswer::Yes);
  ASSERT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(user.shown[0].text, "Replace script.txt?");
  EXPECT_TRUE(readBytes(script).starts_with("\r\nPushF 0\r\n"));
}

// A block that has nowhere to go, or a script that cannot be written: an
// error, the file as it was, and the new block still belonging to no file,
// so that a save elsewhere writes it alone.
TEST_F(SavingIntoScriptTest, ABlockThatCannotGoInWritesNothing) {
  Lines runsOn = test::tenMissionScript();
  const auto ownEnd = std::find(std::find(runsOn.begin(), runsOn.end(), missionLabel(4)),
                                runsOn.end(), "Jump @Label3382");
  *ownEnd = "Jump @Label3383";
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"no end line at all", joinLines({":Label3372", "PushF 0", "Return"}),
       "The file holds no mission block ending in \"Jump @Label3382\", so the new block "
       "\":Label3376\" has no block to follow"},
      {"the mission's block runs into the next", joinLines(runsOn), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeBytes(script, c.bytes);
    create(4);
    typeX("2");
    const ScriptDocument before = editor.Document;
    try {
      saveOnto(script, MessageAnswer::Yes);
      ADD_FAILURE() << "no error";
    } catch (const BlockCutOutError& error) {
      if (!c.error.empty()) {
        EXPECT_EQ(error.what(), c.error);
      }
    }
    EXPECT_EQ(readBytes(script), c.bytes);
    EXPECT_TRUE(editor.Document.FileLines.empty());
    EXPECT_TRUE(editor.Document.FilePath.empty());
    EXPECT_EQ(editor.Document.BlockLines.text(), before.BlockLines.text());
    EXPECT_EQ(editor.Document.FileChanges, before.FileChanges);
    EXPECT_TRUE(hasPendingChange(editor.Document));
  }

  // A script that cannot be written.
  const std::string locked = joinLines(test::tenMissionScript());
  test::writeBytes(script, locked);
  fs::permissions(pathFromUtf8(script), fs::perms::owner_read);
  create(4);
  typeX("2");
  EXPECT_THROW(saveOnto(script, MessageAnswer::Yes), FileCreateError);
  EXPECT_EQ(readBytes(script), locked);
  EXPECT_TRUE(editor.Document.FileLines.empty());
  fs::permissions(pathFromUtf8(script), fs::perms::owner_write, fs::perm_options::add);
  const std::string elsewhere = folder.file("elsewhere.txt");
  user.filesToSave = {elsewhere};
  N3Click(editor);
  EXPECT_EQ(readBytes(elsewhere), joinLines(newBlock(4, "2")));
}

}  // namespace
}  // namespace pennaril
