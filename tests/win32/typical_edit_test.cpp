// The whole road of a typical edit in the Windows window: open, pick a
// mission, click, type, add, delete, renumber, save, open again.
#include <algorithm>

#include "window_fixture.h"

namespace pennaril::test {
namespace {

std::wstring entryText(HWND list, int row) {
  std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

TEST_F(WindowTest, TypicalEditSavesTheBlockAndOpensAgain) {
  const std::vector<std::string> original = tenMissionScript();
  newForm();
  const HWND list = control(Control::ListBox1);
  openScript(3);  // Docking: four checkpoints
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);

  clickEntry(*form, 2);
  retype(control(Control::LabeledEdit1), L"-123,5");
  retype(control(Control::LabeledEdit2), L"7");
  clickButton(*form, Control::Button1);
  retype(control(Control::LabeledEdit1), L"42");
  retype(control(Control::LabeledEdit2), L"-1");
  retype(control(Control::LabeledEdit3), L"3,25");
  clickEntry(*form, 4);
  clickButton(*form, Control::Button2);  // automatic renumbering is off
  clickButton(*form, Control::Button3);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(entryText(list, 4), L"Checkpoint 4");
  EXPECT_EQ(textOf(form->handle()), L"*script.txt - Pennaril");

  user.filesToSave = {script};
  chooseMenu(*form, &FormModel::N3);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Saved");
  EXPECT_EQ(textOf(form->handle()), L"script.txt - Pennaril");

  std::vector<std::string> expected = original;
  const auto label = std::find(expected.begin(), expected.end(), ":Label3375");
  const auto end = std::find(label, expected.end(), "Jump @Label3382");
  const auto block = missionBlock(75, {"3", "20,25", "-3"}, "-35",
                                  {{{"-00,5", "01", "02"}, "0"},
                                   {{"-123,5", "7", "12"}, "1"},
                                   {{"20,5", "21", "22"}, "2"},
                                   {{"42", "-1", "3,25"}, "3"}});
  const auto at = expected.erase(label, end + 1);
  expected.insert(at, block.begin(), block.end());
  EXPECT_EQ(readBytes(script), joinLines(expected));

  // The user types the mission's name into the box and opens the file again.
  user.filesToOpen = {script};
  SetWindowTextW(control(Control::ComboBox3), L"Docking");
  chooseMenu(*form, &FormModel::N2);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(entryText(list, 4), L"Checkpoint 4");
  EXPECT_EQ(user.shown.size(), 1u);  // nothing was asked: no change was pending
}

}  // namespace
}  // namespace pennaril::test
