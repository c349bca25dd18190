// Saving in the Windows window, where it once wrote what the user did not
// mean: an edit whose save failed and that the user then dropped, and a
// block made by Create saved onto a script, which replaced all of it.
#include <windows.h>

#include "editor/new_block.h"
#include "script/script_layout.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

using Lines = std::vector<std::string>;

// The sample script with mission k's first checkpoint at X `x`.
Lines sampleWithX(int k, const std::string& x) {
  MissionParts parts = tenMissionParts(k);
  parts.records[0].at.x = x;
  return withMissionBlock(tenMissionScript(), k,
                          missionBlock(72 + k, parts.start, parts.angle, parts.records));
}

// X 555 whose save into a folder that is gone failed, then No at the
// mission switch: the next save writes the other mission's edit alone.
TEST_F(WindowTest, AnEditSaidNoToAfterAFailedSaveIsNeverWritten) {
  newForm();
  openScript();
  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit1), L"555");
  user.filesToSave = {folder.file("gone/script.txt")};
  pressShortcut(*form, control(Control::ListBox1), 'S');
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text.rfind("Cannot create file \"", 0), 0u) << user.shown[0].text;
  user.answers = {MessageAnswer::No};
  pickFromList(*form, Control::ComboBox3, 3);
  EXPECT_EQ(textOf(control(Control::ComboBox3)), L"Docking");
  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit1), L"777");
  user.filesToSave = {script};
  pressShortcut(*form, control(Control::ListBox1), 'S');
  EXPECT_EQ(readBytes(script), joinLines(sampleWithX(3, "777")));
}

// Ctrl+N with Docking in the mission box, Ctrl+S onto the script: Cancel
// in the question leaves its bytes, Yes puts the new block in place of
// Docking's and leaves every other byte.
TEST_F(WindowTest, CreateThenSaveOntoAScriptReplacesOnlyItsMissionsBlock) {
  newForm();
  pickFromList(*form, Control::ComboBox3, 3);
  pressShortcut(*form, control(Control::ListBox1), 'N');
  ASSERT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 2);
  const std::string before = readBytes(script);

  user.filesToSave = {script};
  user.answers = {MessageAnswer::Cancel};
  pressShortcut(*form, control(Control::ListBox1), 'S');
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "script.txt: Yes into Docking, No whole, Cancel nothing");
  EXPECT_EQ(user.shown[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(readBytes(script), before);
  EXPECT_EQ(utf8TextOf(form->handle()), "New mission - Pennaril");

  user.filesToSave = {script};
  user.answers = {MessageAnswer::Yes};
  pressShortcut(*form, control(Control::ListBox1), 'S');
  Lines block = {missionLabel(3)};
  for (std::string_view line : kNewBlockTemplate) block.emplace_back(line);
  EXPECT_EQ(readBytes(script), joinLines(withMissionBlock(tenMissionScript(), 3, block)));
  EXPECT_EQ(utf8TextOf(form->handle()), "script.txt - Pennaril");
}

}  // namespace
}  // namespace pennaril::test
