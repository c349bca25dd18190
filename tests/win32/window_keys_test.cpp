// The keyboard in the Windows window beyond the value fields: Undo and Redo
// from the boxes and the list, the focus back where it was after Cancel,
// typed box text going back to what the box stands for, and a list whose
// captions are wider than itself.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "about_form.h"
#include "text/windows_text.h"
#include "win32_controls.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

using win32::Control;

// The text field inside a drop-down box.
HWND textFieldOf(HWND box) {
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  GetComboBoxInfo(box, &parts);
  return parts.hwndItem;
}

// Types `text` over the whole of a box's text, as a user does.
void typeIntoBox(HWND box, const std::wstring& text) {
  const HWND field = textFieldOf(box);
  SetFocus(field);
  SendMessageW(field, EM_SETSEL, 0, -1);
  typeText(field, text);
}

class WindowKeysTest : public WindowTest {
 protected:
  // Docking, its first checkpoint selected and its X retyped to 77.
  void changeX() {
    newForm();
    openScript(3);
    clickEntry(*form, 1);
    original = textOf(control(Control::LabeledEdit1));
    retype(control(Control::LabeledEdit1), L"77");
    ASSERT_EQ(textOf(form->handle()).front(), L'*');
  }

  std::wstring original;
};

TEST_F(WindowKeysTest, UndoAndRedoWorkFromTheBoxesAndTheList) {
  const std::string bytes = readBytes(script);
  changeX();
  const HWND x = control(Control::LabeledEdit1);
  const HWND missions = textFieldOf(control(Control::ComboBox3));
  const HWND languages = textFieldOf(control(Control::ComboBox1));
  const HWND list = control(Control::ListBox1);
  struct Step {
    HWND where;
    WPARAM key;
    bool shift;
    std::wstring x;
  };
  const Step steps[] = {{missions, 'Z', false, original},
                        {languages, 'Y', false, L"77"},
                        {list, 'Z', false, original},
                        {missions, 'Z', true, L"77"},
                        {languages, 'Z', false, original}};
  for (const Step& step : steps) {
    SetFocus(step.where);
    pressShortcut(*form, step.where, step.key, step.shift);
    EXPECT_EQ(textOf(x), step.x);
  }
  EXPECT_EQ(utf8TextOf(control(Control::ComboBox3)), "Docking");
  EXPECT_EQ(utf8TextOf(control(Control::ComboBox1)), "English");
  // Saved from the mission box, the file is as it was.
  SetFocus(missions);
  pressShortcut(*form, missions, 'S');
  EXPECT_EQ(readBytes(script), bytes);
}

TEST_F(WindowKeysTest, CancelInTheSaveQuestionGivesTheFocusBack) {
  changeX();
  const HWND x = control(Control::LabeledEdit1);
  // Close file (Ctrl+F4), Create (Ctrl+N) and a recent file, each answered Cancel.
  for (int command = 0; command < 3; ++command) {
    SCOPED_TRACE(command);
    SetFocus(x);
    SendMessageW(x, EM_SETSEL, 2, 2);
    user.answers = {MessageAnswer::Cancel};
    if (command == 0) pressShortcut(*form, x, VK_F4);
    if (command == 1) pressShortcut(*form, x, 'N');
    if (command == 2) {
      SendMessageW(form->handle(), WM_COMMAND, MAKEWPARAM(win32::kRecentFileCommand, 0), 0);
      pump(*form);
    }
    EXPECT_TRUE(user.answers.empty()) << "the question was asked";
    EXPECT_EQ(GetFocus(), x);
    // The next digit typed reaches the field.
    const std::wstring before = textOf(x);
    SendMessageW(x, EM_SETSEL, before.size(), before.size());
    typeText(x, L"7");
    EXPECT_EQ(textOf(x), before + L"7");
  }
}

TEST_F(WindowKeysTest, TypedTextInABoxGoesBackWhenTheBoxIsLeft) {
  newForm();
  openScript(3);
  struct Case {
    Control box;
    std::wstring typed;
    std::string standsFor;
  };
  const Case cases[] = {{Control::ComboBox3, L"Take Off", "Docking"},
                        {Control::ComboBox3, L"nonsense", "Docking"},
                        {Control::ComboBox1, L"Klingon", "English"},
                        {Control::ComboBox2, L"Sprint", utf8TextOf(control(Control::ComboBox2))}};
  for (const Case& each : cases) {
    SCOPED_TRACE(utf8FromWide(each.typed));
    const HWND box = control(each.box);
    // Left for another control.
    typeIntoBox(box, each.typed);
    EXPECT_EQ(textOf(box), each.typed);
    SetFocus(control(Control::ListBox1));
    pump(*form);
    EXPECT_EQ(utf8TextOf(box), each.standsFor);
    // Enter in the box.
    typeIntoBox(box, each.typed);
    PostMessageW(textFieldOf(box), WM_KEYDOWN, VK_RETURN, 1);
    pump(*form);
    EXPECT_EQ(utf8TextOf(box), each.standsFor);
    // A click in the list while the text is typed: the list and the block stay Docking's.
    typeIntoBox(box, each.typed);
    clickEntry(*form, 1);
    EXPECT_EQ(utf8TextOf(box), each.standsFor);
    EXPECT_EQ(form->editor().Document.MissionLabel, missionLabel(3));
  }
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 5);
}

// With hundreds of checkpoints the captions grow wider than the list: the
// list keeps its size and scrolls sideways to the end of the widest one.
TEST_F(WindowKeysTest, TheWholeOfTheWidestCaptionCanBeScrolledTo) {
  // Captions of some forty characters, several times the list's width in any
  // font a machine may have: a short caption such as "Checkpoint 800" can come
  // out narrower than the list where the fonts are narrow.
  KeyValues texts = englishTexts();
  for (auto& [key, text] : texts) {
    if (key == "Checkpoint") text = "Checkpoint of the longest route of all";
  }
  folder.writeLanguage("English.ini", texts);
  std::vector<Record> records;
  for (int k = 0; k < 800; ++k)
    records.push_back({{std::to_string(k), "1", "2"}, std::to_string(1000000000 + k)});
  writeBytes(script,
             joinLines(withMissionBlock(tenMissionScript(), 0,
                                        missionBlock(72, {"0", "0", "5"}, "-90", records))));
  newForm();
  const HWND list = control(Control::ListBox1);
  RECT before{};
  GetWindowRect(list, &before);
  openScript();
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 801);
  // The widest caption in the list's own font.
  const HDC dc = GetDC(list);
  const HGDIOBJ font =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (const std::wstring& caption : win32::listItems(list)) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    widest = std::max(widest, extent.cx);
  }
  SelectObject(dc, font);
  ReleaseDC(list, dc);
  RECT client{};
  GetClientRect(list, &client);
  ASSERT_GT(widest, client.right) << "the case in question: captions wider than the list";
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_GE(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), widest);
  RECT after{};
  GetWindowRect(list, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(WindowKeysTest, EscapeClosesAbout) {
  newForm();
  clickButton(*form, Control::Button4);
  const HWND about = form->aboutWindow().handle();
  ASSERT_TRUE(IsWindowVisible(about));
  PostMessageW(about, WM_KEYDOWN, VK_ESCAPE, 1);
  pump(*form);
  EXPECT_FALSE(IsWindowVisible(about));
  clickButton(*form, Control::Button4);
  EXPECT_TRUE(IsWindowVisible(about));
}

// With its list open, the mission box picks an entry by the arrow keys and
// Enter, as by the mouse.
TEST_F(WindowKeysTest, EnterInTheOpenListPicksTheMission) {
  newForm();
  openScript(3);
  const HWND box = control(Control::ComboBox3);
  SetFocus(textFieldOf(box));
  SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
  pump(*form);
  ASSERT_NE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  PostMessageW(textFieldOf(box), WM_KEYDOWN, VK_DOWN, 1);
  pump(*form);
  PostMessageW(textFieldOf(box), WM_KEYDOWN, VK_RETURN, 1);
  pump(*form);
  EXPECT_EQ(utf8TextOf(box), "Pilgrim's Progress");
  EXPECT_EQ(form->editor().Document.MissionLabel, missionLabel(4));
}

}  // namespace
}  // namespace pennaril::test
