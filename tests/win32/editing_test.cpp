// Typing, pasting and the shortcuts in the Windows window, and files opened
// by dropping them and from the recent files, non-ASCII names among them.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <iterator>
#include <vector>

#include "command_line.h"
#include "text/windows_text.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

struct Typed {
  std::wstring keys;
  std::wstring shown;
  int beeps;
};

TEST_F(WindowTest, TheFieldsTakeOnlyWhatTheEntryRulesAllow) {
  const Typed cases[] = {
      {L"12,5", L"12,5", 0},  {L"-7", L"-7", 0},      {L"12a,5", L"12,5", 1},
      {L"7.5", L"7,5", 0},    {L"3-", L"3", 1},       {L"--4", L"-4", 1},
      {L" 1", L"1", 1},       {L"1,2,3", L"1,23", 1}, {L",,5", L",5", 1},
      {L"-1,", L"-1,", 0},    {L"-", L"-", 0},        {L"x", L"", 1},
      {L"1,2.3", L"1,23", 1}, {L"1.2.3", L"1,23", 1}, {L".5", L",5", 0},
  };
  newForm();
  openScript();
  clickEntry(*form, 0);
  for (const Typed& typed : cases) {
    SCOPED_TRACE(utf8FromWide(typed.keys));
    const int beepsBefore = user.beeps;
    retype(control(Control::LabeledEdit3), typed.keys);
    EXPECT_EQ(textOf(control(Control::LabeledEdit3)), typed.shown);
    EXPECT_EQ(user.beeps - beepsBefore, typed.beeps);
  }
  // The angle field of the Start entry follows the same rules.
  retype(control(Control::Edit1), L"-9z0");
  EXPECT_EQ(textOf(control(Control::Edit1)), L"-90");
}

TEST_F(WindowTest, EveryKeyLetGoWritesTheFieldIntoTheBlock) {
  newForm();
  openScript();
  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit1), L"-12,5");
  EXPECT_EQ(textOf(form->handle()), L"*script.txt - Pennaril");
  user.filesToSave = {script};
  chooseMenu(*form, &FormModel::N3);
  MissionParts parts = tenMissionParts(0);
  parts.records[0].at.x = "-12,5";
  const auto block = missionBlock(72, parts.start, parts.angle, parts.records);
  EXPECT_EQ(readBytes(script), joinLines(withMissionBlock(tenMissionScript(), 0, block)));
}

// A point typed or pasted goes in as the decimal comma, and the file gets the comma.
TEST_F(WindowTest, ATypedOrPastedPointIsSavedAsTheDecimalComma) {
  newForm();
  openScript();
  clickEntry(*form, 1);
  const HWND x = control(Control::LabeledEdit1);
  const HWND y = control(Control::LabeledEdit2);
  retype(x, L"12.5");
  EXPECT_EQ(textOf(x), L"12,5");
  retype(y, L"");
  setClipboardText(form->handle(), L"3.25");
  pressKey(y, 'V', 0x16);  // Ctrl+V types character 22
  EXPECT_EQ(textOf(y), L"3,25");
  EXPECT_EQ(user.beeps, 0);
  user.filesToSave = {script};
  chooseMenu(*form, &FormModel::N3);
  MissionParts parts = tenMissionParts(0);
  parts.records[0].at.x = "12,5";
  parts.records[0].at.y = "3,25";
  const auto block = missionBlock(72, parts.start, parts.angle, parts.records);
  EXPECT_EQ(readBytes(script), joinLines(withMissionBlock(tenMissionScript(), 0, block)));
}

// Ctrl+A selects the field's text without a beep: what is typed next replaces it.
TEST_F(WindowTest, CtrlAInAFieldSelectsItsTextAndTypingReplacesIt) {
  newForm();
  openScript();
  clickEntry(*form, 1);
  const HWND z = control(Control::LabeledEdit3);
  retype(z, L"23,31");
  pressShortcut(*form, z, 'A');
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(z, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  typeText(z, L"7");
  EXPECT_EQ(textOf(z), L"7");
  EXPECT_EQ(user.beeps, 0);
}

TEST_F(WindowTest, PastedTextIsTakenOnlyWhenTheWholeFieldPassesTheRules) {
  struct Pasted {
    std::wstring before, clipboard, after;
    int beeps;
  };
  const Pasted cases[] = {
      {L"", L"-4,5", L"-4,5", 0},   {L"12", L"3a", L"12", 1},
      {L"12", L"-1", L"12", 1},                                  // a minus sign only in front
      {L"12", L",75", L"12,75", 0}, {L"", L"3.25", L"3,25", 0},  // a point goes in as the comma
      {L"12", L".75 m", L"12", 1}};
  newForm();
  openScript();
  clickEntry(*form, 1);
  for (const Pasted& paste : cases) {
    SCOPED_TRACE(utf8FromWide(paste.clipboard));
    retype(control(Control::LabeledEdit2), paste.before);
    setClipboardText(form->handle(), paste.clipboard);
    const int beepsBefore = user.beeps;
    pressKey(control(Control::LabeledEdit2), 'V', 0x16);  // Ctrl+V types character 22
    EXPECT_EQ(textOf(control(Control::LabeledEdit2)), paste.after);
    EXPECT_EQ(user.beeps - beepsBefore, paste.beeps);
  }
  // What was taken went into the block as typing does: one step, which
  // Undo takes back to the value the entry had.
  chooseMenu(*form, &FormModel::N7);
  EXPECT_EQ(utf8TextOf(control(Control::LabeledEdit2)), tenMissionParts(0).records[0].at.y);
}

// Ctrl+S, and Yes to every question whether to save, refuse a value of the
// selected entry that is no number: the warning, nothing written, the user
// stays in the window with the field as typed and the change pending.
TEST_F(WindowTest, SaveAndEveryYesAreRefusedWhileAFieldIsNoNumber) {
  newForm();
  openScript();
  const std::string bytes = readBytes(script);
  const HWND x = control(Control::LabeledEdit1);
  clickEntry(*form, 1);
  for (const std::wstring typed : {L"", L",", L"1,"}) {
    SCOPED_TRACE(utf8FromWide(typed));
    retype(x, typed);
    user.shown.clear();
    pressShortcut(*form, x, 'S');
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text, "X holds \"" + utf8FromWide(typed) + "\": no number");
    EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(textOf(x), typed);
    EXPECT_TRUE(IsWindowEnabled(x));
    EXPECT_EQ(readBytes(script), bytes);
  }
  for (MenuItemModel FormModel::*command : {&FormModel::N2, &FormModel::N1, &FormModel::N4}) {
    user.shown.clear();
    user.answers = {MessageAnswer::Yes};
    chooseMenu(*form, command);  // no dialog is scripted: none may be shown
    ASSERT_EQ(user.shown.size(), 2u);
    EXPECT_EQ(user.shown[0].text, "Save changes?");
    EXPECT_EQ(user.shown[1].text, "X holds \"1,\": no number");
    EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(textOf(x), L"1,");
  }
  user.shown.clear();
  user.answers = {MessageAnswer::Yes};
  SendMessageW(form->handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form->closed());
  ASSERT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(user.shown[1].text, "X holds \"1,\": no number");
  EXPECT_EQ(readBytes(script), bytes);
  EXPECT_EQ(textOf(form->handle()), L"*script.txt - Pennaril") << "the change is pending";

  // Completed, the value is saved.
  pressKey(x, VK_END, 0);
  typeText(x, L"5");
  user.filesToSave = {script};
  pressShortcut(*form, x, 'S');
  EXPECT_EQ(user.shown.back().text, "Saved");
  EXPECT_NE(readBytes(script).find("PushF 1,5\r\n"), std::string::npos);
}

// A value the script writes with a decimal point is the file's own: typing
// another field of its checkpoint and Ctrl+S save, the line as it was. Only
// a field the user types into holds Save back, named in the warning.
TEST_F(WindowTest, AValueWithADecimalPointIsSavedAsItStandsUntilTypedInto) {
  writeBytes(script, joinLines(scriptWithPointValue()));
  newForm();
  openScript();
  const HWND x = control(Control::LabeledEdit1);
  const HWND y = control(Control::LabeledEdit2);
  clickEntry(*form, 1);
  ASSERT_EQ(textOf(y), L"0.887");
  retype(x, L"5");
  user.shown.clear();
  user.filesToSave = {script};
  pressShortcut(*form, x, 'S');
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Saved");
  const std::string saved = joinLines(scriptWithPointValue("5"));
  EXPECT_EQ(readBytes(script), saved);

  clickEntry(*form, 1);
  retype(y, L"-");
  user.shown.clear();
  pressShortcut(*form, y, 'S');  // no file to save to is scripted: no dialog may be shown
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Y holds \"-\": no number");
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(textOf(y), L"-");
  EXPECT_EQ(readBytes(script), saved);
}

// The control that has the focus, a drop-down box for its text field.
static HWND focusedControl() {
  const HWND focus = GetFocus();
  wchar_t className[16]{};
  GetClassNameW(GetParent(focus), className, 16);
  return lstrcmpiW(className, WC_COMBOBOXW) == 0 ? GetParent(focus) : focus;
}

TEST_F(WindowTest, EnterMovesRoundTheValueFieldsAndTabGoesOnToTheLanguageBox) {
  newForm();
  openScript();
  clickEntry(*form, 0);
  SetFocus(control(Control::LabeledEdit1));
  const std::pair<WPARAM, Control> moves[] = {{VK_TAB, Control::LabeledEdit2},
                                              {VK_RETURN, Control::LabeledEdit3},
                                              {VK_TAB, Control::Edit1},
                                              {VK_RETURN, Control::LabeledEdit1}};
  for (const auto& [key, next] : moves) {
    pressKey(GetFocus(), key, key == VK_TAB ? L'\t' : L'\r');
    EXPECT_EQ(GetFocus(), control(next));
  }
  SetFocus(control(Control::Edit1));
  pressKey(GetFocus(), VK_TAB, L'\t');
  EXPECT_EQ(focusedControl(), control(Control::ComboBox1));
  EXPECT_EQ(user.beeps, 0);
}

// Tab and Shift+Tab reach every control in reading order, round at either
// end, passing over a disabled one, from the keyboard alone.
TEST_F(WindowTest, TabGoesThroughEveryControlInReadingOrder) {
  newForm();
  openScript();
  clickEntry(*form, 0);  // the Start: the angle field is usable, Delete is not
  const Control all[] = {Control::ComboBox2,    Control::ComboBox3,    Control::ListBox1,
                         Control::Button1,      Control::Button2,      Control::CheckBox1,
                         Control::Button3,      Control::LabeledEdit1, Control::LabeledEdit2,
                         Control::LabeledEdit3, Control::Edit1,        Control::ComboBox1,
                         Control::Button4,      Control::Button5};
  std::vector<HWND> order;
  for (const Control each : all) {
    if (IsWindowEnabled(control(each))) order.push_back(control(each));
  }
  ASSERT_EQ(order.size(), std::size(all) - 1);
  // Before any control has the focus, Tab goes to the first.
  SetFocus(form->handle());
  PostMessageW(form->handle(), WM_KEYDOWN, VK_TAB, 1);
  pump(*form);
  ASSERT_EQ(focusedControl(), order[0]);
  // Tab comes through the message loop, as the keyboard sends it.
  BYTE keys[256]{};
  for (std::size_t i = 1; i <= order.size(); ++i) {
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    pump(*form);
    EXPECT_EQ(focusedControl(), order[i % order.size()]) << i;
  }
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  for (std::size_t i = order.size(); i-- > 0;) {
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    pump(*form);
    EXPECT_EQ(focusedControl(), order[i]) << i;
  }
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  // A keyboard user reaches the list and picks an entry with the arrow keys.
  SetFocus(control(Control::ComboBox3));
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
  pump(*form);
  ASSERT_EQ(GetFocus(), control(Control::ListBox1));
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_DOWN, 1);
  pump(*form);
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(user.beeps, 0);
}

TEST_F(WindowTest, MenuShortcutsRunTheirCommands) {
  newForm();
  // Ctrl+O asks for a file; Ctrl+N with a file open asks nothing and builds a block.
  user.filesToOpen = {script};
  pressShortcut(*form, control(Control::ListBox1), 'O');
  ASSERT_EQ(user.dialogs.size(), 1u);
  EXPECT_EQ(user.dialogs[0].Filter, "Text files (*.txt)|*.txt");
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 2);

  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit1), L"77");
  pressShortcut(*form, control(Control::LabeledEdit1), 'Z');
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)),
            wideFromUtf8(tenMissionParts(0).records[0].at.x));
  pressShortcut(*form, control(Control::LabeledEdit1), 'Y');
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)), L"77");
  pressShortcut(*form, control(Control::LabeledEdit1), 'Z');
  pressShortcut(*form, control(Control::LabeledEdit1), 'Z', true);  // Ctrl+Shift+Z redoes too
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)), L"77");

  // Ctrl+S saves; Ctrl+F4 closes the file, not the window.
  user.filesToSave = {script};
  pressShortcut(*form, control(Control::ListBox1), 'S');
  EXPECT_NE(readBytes(script).find("PushF 77\r\n"), std::string::npos);
  pressShortcut(*form, control(Control::ListBox1), VK_F4);
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 0);
  EXPECT_FALSE(form->closed());
}

TEST_F(WindowTest, AFileWithANonAsciiNameOpensWhenDroppedAndSaves) {
  const std::string name = "Трасса ü.txt";
  const std::string path = folder.file(name);
  writeBytes(path, joinLines(tenMissionScript()));
  newForm();
  dropFiles(*form, wideFromUtf8(path));
  ASSERT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(utf8TextOf(form->handle()), name + " - Pennaril");

  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit3), L"-0,25");
  user.filesToSave = {path};
  chooseMenu(*form, &FormModel::N3);
  MissionParts parts = tenMissionParts(0);
  parts.records[0].at.z = "-0,25";
  const auto block = missionBlock(72, parts.start, parts.angle, parts.records);
  EXPECT_EQ(readBytes(path), joinLines(withMissionBlock(tenMissionScript(), 0, block)));

  // It is the newest recent file, and opens from there again.
  const HMENU recent = GetSubMenu(GetMenu(form->handle()), 4);
  ASSERT_GE(GetMenuItemCount(recent), 1);
  wchar_t caption[512]{};
  GetMenuStringW(recent, 0, caption, 512, MF_BYPOSITION);
  EXPECT_EQ(utf8FromWide(caption), "&1 " + path);
  chooseMenu(*form, &FormModel::N4);
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 0);
  SendMessageW(form->handle(), WM_COMMAND, MAKEWPARAM(win32::kRecentFileCommand, 0), 0);
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(textOf(control(Control::ComboBox3)), L"Cargo Haul");
}

TEST(CommandLine, TheFileAfterTheProgramsNameIsTakenWhole) {
  const std::pair<const wchar_t*, std::optional<std::string>> cases[] = {
      {L"\"C:\\Program Files\\Pennaril\\Pennaril.exe\" \"D:\\Трассы\\гонка 1.txt\"",
       "D:\\Трассы\\гонка 1.txt"},
      {L"Pennaril.exe C:\\script.txt other.txt", "C:\\script.txt"},
      {L"Pennaril.exe", std::nullopt},
  };
  for (const auto& [commandLine, file] : cases) {
    EXPECT_EQ(win32::fileArgument(commandLine), file) << utf8FromWide(commandLine);
  }
}

}  // namespace
}  // namespace pennaril::test
