// Save over the file opened after another program changed it: its changes
// stay, a change of the mission's own block is asked about, a file gone is
// written anew; in the window as the editor decides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "editor/main_window.h"
#include "editor/open_and_switch.h"
#include "editor/saving.h"
#include "editor/value_entry.h"
#include "program_folder.h"
#include "script/script_layout.h"
#include "script_fixtures.h"
#include "text/file_path.h"

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::joinLines;
using test::readBytes;
using Lines = std::vector<std::string>;

// Mission k of the ten-mission script with other values on its checkpoints.
Lines otherBlock(int k) {
  const auto parts = test::tenMissionParts(k);
  std::vector<test::Record> records = parts.records;
  records[0].at.y = "777";
  return test::missionBlock(72 + k, parts.start, parts.angle, records);
}

struct OutsideChangeCase {
  const char* name;
  // Changes the file as another program would; returns the script's lines
  // it leaves there (empty when no file is left).
  std::function<Lines(const std::string& script, const std::string& folder)> change;
  std::optional<MessageAnswer> question;  // the answer to the question, when one is asked
  const char* notice;                     // none when nothing is written
};

const OutsideChangeCase kCases[] = {
    {"unchanged", [](const std::string&, const std::string&) { return test::tenMissionScript(); },
     std::nullopt, "Saved"},
    {"the same bytes written again",
     [](const std::string& script, const std::string&) {
       test::writeBytes(script, joinLines(test::tenMissionScript()));
       return test::tenMissionScript();
     },
     std::nullopt, "Saved"},
    {"another mission changed",
     [](const std::string& script, const std::string&) {
       const Lines lines = test::withMissionBlock(test::tenMissionScript(), 4, otherBlock(4));
       test::writeBytes(script, joinLines(lines));
       return lines;
     },
     std::nullopt, "Saved, others kept"},
    {"a line appended",
     [](const std::string& script, const std::string&) {
       Lines lines = test::tenMissionScript();
       lines.push_back("; appended");
       test::writeBytes(script, joinLines(lines));
       return lines;
     },
     std::nullopt, "Saved, others kept"},
    {"its own block changed, put in place",
     [](const std::string& script, const std::string&) {
       Lines lines = test::withMissionBlock(test::tenMissionScript(), 0, otherBlock(0));
       lines.push_back("; appended");
       test::writeBytes(script, joinLines(lines));
       return lines;
     },
     MessageAnswer::Ok, "Saved, others kept"},
    {"its own block changed, cancelled",
     [](const std::string& script, const std::string&) {
       const Lines lines = test::withMissionBlock(test::tenMissionScript(), 0, otherBlock(0));
       test::writeBytes(script, joinLines(lines));
       return lines;
     },
     MessageAnswer::Cancel, nullptr},
    {"deleted",
     [](const std::string& script, const std::string&) {
       fs::remove(pathFromUtf8(script));
       return Lines{};
     },
     std::nullopt, "Saved anew"},
    {"renamed",
     [](const std::string& script, const std::string& folder) {
       fs::rename(pathFromUtf8(script), pathFromUtf8(folder + "/renamed.txt"));
       return Lines{};
     },
     std::nullopt, "Saved anew"},
};

class OutsideChangeTest : public testing::Test {
 protected:
  OutsideChangeTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
  }

  // The script with mission k's block as the editor holds it now, tags removed.
  Lines withEditedBlock(Lines lines, int k) const {
    const auto label = std::find(lines.begin(), lines.end(), missionLabel(k));
    const auto end = std::find(label, lines.end(), "Jump @Label3382");
    const Lines block = test::linesOf(editor.Document.BlockLines);
    lines.erase(label, end + 1);
    lines.insert(label, block.begin(), block.end());
    return lines;
  }

  test::ScriptedUser user;
  Editor editor{user};
  test::ProgramFolder folder;
  std::string script = folder.file("script.txt");
};

TEST_F(OutsideChangeTest, ASaveKeepsWhatAnotherProgramChangedAndAsksAboutItsOwnBlock) {
  // Opened with the block alone decoded, and with the whole file decoded
  // after a mission switch there and back.
  for (const bool whole : {false, true}) {
    for (const OutsideChangeCase& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (whole ? ", the whole file decoded" : ""));
      fs::remove(pathFromUtf8(folder.path() + "/renamed.txt"));
      test::writeBytes(script, joinLines(test::tenMissionScript()));
      editor.Form1.ComboBox3.Text = std::string(kMissionNames[0]);
      user.filesToOpen = {script};
      user.answers.clear();
      N2Click(editor);
      ASSERT_EQ(editor.Document.FilePath, script);
      if (whole) {
        for (const int k : {2, 0}) {
          editor.Form1.ComboBox3.ItemIndex = k;
          editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(k)]);
          ComboBox3Click(editor);
        }
        ASSERT_FALSE(editor.Document.Around);
      }
      test::clickEntry(editor, 1);
      editor.Form1.LabeledEdit1.Text = "5";
      LabeledEdit1KeyUp(editor);
      const Lines outside = c.change(script, folder.path());
      const std::string outsideBytes = fs::exists(pathFromUtf8(script)) ? readBytes(script) : "";
      user.shown.clear();
      if (c.question) user.answers = {*c.question};
      user.filesToSave = {script};
      N3Click(editor);

      std::size_t next = 0;
      if (c.question) {
        ASSERT_GE(user.shown.size(), 1u);
        EXPECT_EQ(user.shown[0].buttons, MessageButtons::OkCancel);
        // The file named, what changed there told as the changes window tells it.
        EXPECT_TRUE(user.shown[0].text.starts_with("Changed in script.txt:\n"))
            << user.shown[0].text;
        EXPECT_NE(user.shown[0].text.find("Cargo Haul: checkpoint 1: Y"), std::string::npos)
            << user.shown[0].text;
        EXPECT_TRUE(user.shown[0].text.ends_with("\nPut in place?")) << user.shown[0].text;
        next = 1;
      }
      if (c.notice == nullptr) {
        EXPECT_EQ(user.shown.size(), next) << "no notice";
        EXPECT_EQ(readBytes(script), outsideBytes) << "nothing written";
        EXPECT_TRUE(hasPendingChangeApartFromTags(editor.Document)) << "the edit stays pending";
        continue;
      }
      ASSERT_EQ(user.shown.size(), next + 1);
      EXPECT_EQ(user.shown[next].text, c.notice);
      // The edit in the file as the other program left it; a file gone, written anew.
      const Lines expected =
          withEditedBlock(outside.empty() ? test::tenMissionScript() : outside, 0);
      EXPECT_EQ(readBytes(script), joinLines(expected));
      if (std::string(c.name) == "renamed") {
        EXPECT_EQ(readBytes(folder.path() + "/renamed.txt"), joinLines(test::tenMissionScript()));
      }
      // A second save after another change keeps that one too.
      Lines later = expected;
      later.push_back("; later");
      test::writeBytes(script, joinLines(later));
      test::clickEntry(editor, 1);
      editor.Form1.LabeledEdit1.Text = "6";
      LabeledEdit1KeyUp(editor);
      user.shown.clear();
      user.filesToSave = {script};
      N3Click(editor);
      ASSERT_EQ(user.shown.size(), 1u);
      EXPECT_EQ(user.shown[0].text, "Saved, others kept");
      EXPECT_EQ(readBytes(script), joinLines(withEditedBlock(later, 0)));
    }
  }
}

TEST_F(OutsideChangeTest, AFileWhoseMissionIsGoneRefusesTheSave) {
  test::writeBytes(script, joinLines(test::tenMissionScript()));
  editor.Form1.ComboBox3.Text = std::string(kMissionNames[0]);
  user.filesToOpen = {script};
  N2Click(editor);
  test::clickEntry(editor, 1);
  editor.Form1.LabeledEdit1.Text = "5";
  LabeledEdit1KeyUp(editor);
  test::writeBytes(script, "; nothing of the missions left\r\n");
  user.filesToSave = {script};
  EXPECT_THROW(N3Click(editor), FileChangedSinceReadError);
  EXPECT_EQ(readBytes(script), "; nothing of the missions left\r\n");
}

// The question of a pending change and the mission switch's save decide the same way.
TEST_F(OutsideChangeTest, CancelInTheQuestionStopsTheMissionSwitch) {
  test::writeBytes(script, joinLines(test::tenMissionScript()));
  editor.Form1.ComboBox3.Text = std::string(kMissionNames[0]);
  user.filesToOpen = {script};
  N2Click(editor);
  test::clickEntry(editor, 1);
  editor.Form1.LabeledEdit1.Text = "5";
  LabeledEdit1KeyUp(editor);
  const Lines outside = test::withMissionBlock(test::tenMissionScript(), 0, otherBlock(0));
  test::writeBytes(script, joinLines(outside));
  user.answers = {MessageAnswer::Yes, MessageAnswer::Cancel};
  user.filesToSave = {script};
  editor.Form1.ComboBox3.ItemIndex = 3;
  editor.Form1.ComboBox3.Text = std::string(kMissionNames[3]);
  ComboBox3Click(editor);
  EXPECT_EQ(readBytes(script), joinLines(outside));
  EXPECT_EQ(editor.Document.MissionLabel, missionLabel(0)) << "the mission stays";
  EXPECT_EQ(editor.Form1.ComboBox3.Text, kMissionNames[0]);
  EXPECT_TRUE(hasPendingChangeApartFromTags(editor.Document));
}

}  // namespace
}  // namespace pennaril
