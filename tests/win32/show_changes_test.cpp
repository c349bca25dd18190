// Edit > Show changes in the real Windows window, driven with the messages a
// user causes: the window stays open and follows each edit, Add and
// Delete, and shows no changes once they are saved.
#include "changes_form.h"
#include "text/windows_text.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

// Reads the changes from the list box itself, so the tests compare the lines the user sees, in
// their order.
class ShowChangesTest : public WindowTest {
 protected:
  // Pumps before reading, so that a refresh still waiting in the queue is in the list by then.
  std::vector<std::string> shown() {
    pump(*form);
    const HWND list = form->changesWindow().list();
    std::vector<std::string> lines;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      // The length leaves out the closing null that LB_GETTEXT also writes, hence one character
      // more here and the resize afterwards.
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(length));
      lines.push_back(utf8FromWide(text));
    }
    return lines;
  }
};

TEST_F(ShowChangesTest, TheWindowFollowsEveryChangeUntilSaved) {
  newForm();
  openScript(3);  // Docking: four checkpoints
  chooseMenu(*form, &FormModel::N21);
  ASSERT_TRUE(form->changesWindow().visible());
  EXPECT_EQ(shown(), std::vector<std::string>{"No changes"});

  clickEntry(*form, 2);
  retype(control(Control::LabeledEdit1), L"-123,5");
  EXPECT_EQ(shown(), std::vector<std::string>{"Docking: checkpoint 2: X 10,5 -> -123,5"});

  clickButton(*form, Control::Button1);  // Add
  EXPECT_EQ(shown(), (std::vector<std::string>{"Docking: checkpoint 2: X 10,5 -> -123,5",
                                               "Docking: checkpoint 5 inserted (X 0, Y 0, Z 0)",
                                               "Docking: 1 other line differs"}));

  clickEntry(*form, 3);
  clickButton(*form, Control::Button2);  // Delete, no renumbering
  // Checkpoint numbers here are positions: with the third gone, the one added as 5 is now reported
  // as 4. The "other line" entry goes too, as there are four checkpoints again.
  EXPECT_EQ(shown(), (std::vector<std::string>{"Docking: checkpoint 2: X 10,5 -> -123,5",
                                               "Docking: checkpoint 3 deleted",
                                               "Docking: checkpoint 4 inserted (X 0, Y 0, Z 0)"}));
  EXPECT_TRUE(form->changesWindow().visible());

  user.filesToSave = {script};
  chooseMenu(*form, &FormModel::N3);
  EXPECT_EQ(shown(), std::vector<std::string>{"No changes"});
  // Without renumbering the last values keep their gap, 0, 1, 3, 4, where the deleted checkpoint
  // had 2.
  const auto block = missionBlock(75, {"3", "20,25", "-3"}, "-35",
                                  {{{"-00,5", "01", "02"}, "0"},
                                   {{"-123,5", "11", "12"}, "1"},
                                   {{"30,5", "31", "32"}, "3"},
                                   {{"0", "0", "0"}, "4"}});
  // Comparing the whole file also catches a save that touches another mission.
  EXPECT_EQ(readBytes(script), joinLines(withMissionBlock(tenMissionScript(), 3, block)));

  // Closed, it opens again with what is pending now.
  SendMessageW(form->changesWindow().handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form->changesWindow().visible());
  // This edit is made while the window is closed, so reopening has to pick it up.
  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit3), L"9");
  chooseMenu(*form, &FormModel::N21);
  // The old value is the saved 02, and the edits saved earlier must not come back.
  EXPECT_EQ(shown(), std::vector<std::string>{"Docking: checkpoint 1: Z 02 -> 9"});
}

}  // namespace
}  // namespace pennaril::test
