// Save in the Windows window after another program changed the file
// opened: its changes stay, and a change of the mission's own block is asked
// about.
#include "window_fixture.h"

namespace pennaril::test {
namespace {

// Mission k of the ten-mission script with Y 777 on checkpoint 1.
std::vector<std::string> otherBlock(int k) {
  auto parts = tenMissionParts(k);
  parts.records[0].at.y = "777";
  return missionBlock(72 + k, parts.start, parts.angle, parts.records);
}

class OutsideChangeTest : public WindowTest {
 protected:
  // Opens the script at Cargo Haul and types X 5 into checkpoint 1.
  void openAndEdit() {
    newForm();
    openScript(0);
    clickEntry(*form, 1);
    retype(control(Control::LabeledEdit1), L"5");
  }
};

TEST_F(OutsideChangeTest, AnotherMissionChangedOutsideStaysAfterSave) {
  openAndEdit();
  const auto outside = withMissionBlock(tenMissionScript(), 4, otherBlock(4));
  writeBytes(script, joinLines(outside));
  user.filesToSave = {script};
  chooseMenu(*form, &FormModel::N3);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Saved, others kept");
  auto parts = tenMissionParts(0);
  parts.records[0].at.x = "5";
  EXPECT_EQ(readBytes(script),
            joinLines(withMissionBlock(outside, 0,
                                       missionBlock(72, parts.start, parts.angle, parts.records))));
}

TEST_F(OutsideChangeTest, OwnBlockChangedOutsideAsksAndCancelWritesNothing) {
  openAndEdit();
  const auto outside = withMissionBlock(tenMissionScript(), 0, otherBlock(0));
  writeBytes(script, joinLines(outside));
  user.filesToSave = {script};
  user.answers = {MessageAnswer::Cancel};
  chooseMenu(*form, &FormModel::N3);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(user.shown[0].text.starts_with("Changed in script.txt:\n")) << user.shown[0].text;
  EXPECT_EQ(readBytes(script), joinLines(outside));
  EXPECT_EQ(textOf(form->handle()), L"*script.txt - Pennaril") << "the edit still pending";
}

}  // namespace
}  // namespace pennaril::test
