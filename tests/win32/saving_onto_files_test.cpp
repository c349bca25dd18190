// Saving in the Windows window, where it once wrote what the user did not
// mean: an edit whose save failed and that the user then dropped.
#include <windows.h>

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

}  // namespace
}  // namespace pennaril::test
