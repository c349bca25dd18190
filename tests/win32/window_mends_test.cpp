// Loose ends of the Windows window, mended: the undo history across a
// language switch, a missing file named on the command line, the title
// while the "saved" notice is open, the captions of the notices and of the
// picture dialog, and captions that fit their controls in every language
// shipped.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "map_driver.h"
#include "program_folder.h"
#include "text/windows_text.h"
#include "win32_controls.h"
#include "win32_user_interface.h"
#include "window_driver.h"

namespace pennaril::test {
namespace {

// Answers as the scripted user does, and notes the main window's title each
// time a box opens.
class TitleNotingUser : public ScriptedUser {
 public:
  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    titles.push_back(window != nullptr ? utf8TextOf(window) : std::string());
    return ScriptedUser::showMessage(text, caption, icon, buttons);
  }

  HWND window = nullptr;
  std::vector<std::string> titles;
};

class WindowMendsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = folder.file("script.txt");
    writeBytes(script, joinLines(tenMissionScript()));
  }

  void newForm() {
    form = std::make_unique<TForm1>(user, folder.path(), "Pennaril");
    user.window = form->handle();
    form->show(SW_SHOWNOACTIVATE);
    pump(*form);
  }

  HWND control(Control which) const { return form->control(which); }

  // Opens the script with its mission "Getting Wood" of three checkpoints.
  void openScript() {
    user.filesToOpen = {script};
    chooseMenu(*form, &FormModel::N2);
    pickFromList(*form, Control::ComboBox3, 2);
  }

  bool menuItemEnabled(int item) {
    const HMENU edit = GetSubMenu(GetMenu(form->handle()), 5);
    return (GetMenuState(edit, static_cast<UINT>(item), MF_BYPOSITION) & MF_GRAYED) == 0;
  }

  ProgramFolder folder;
  TitleNotingUser user;
  std::string script;
  std::unique_ptr<TForm1> form;
};

// A change pending when the language is switched can still be undone and
// redone, with the list in the new language.
TEST_F(WindowMendsTest, ALanguageSwitchKeepsTheUndoHistory) {
  newForm();
  openScript();
  const std::string opened = readBytes(script);
  const HWND x = control(Control::LabeledEdit1);
  clickEntry(*form, 2);
  const std::wstring before = textOf(x);
  retype(x, L"-42");
  ASSERT_EQ(textOf(form->handle()), L"*script.txt - Pennaril");
  pickFromList(*form, Control::ComboBox1, 1);  // Other.ini
  EXPECT_TRUE(menuItemEnabled(0)) << "Undo";

  chooseMenu(*form, &FormModel::N7);
  EXPECT_EQ(textOf(x), before);
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(textOf(form->handle()), L"script.txt - ЖPennaril");
  wchar_t entry[64]{};
  SendMessageW(control(Control::ListBox1), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, L"ЖCheckpoint 2");
  EXPECT_TRUE(menuItemEnabled(1)) << "Redo";
  chooseMenu(*form, &FormModel::N8);
  EXPECT_EQ(textOf(x), L"-42");
  chooseMenu(*form, &FormModel::N7);
  user.filesToSave = {script};
  chooseMenu(*form, &FormModel::N3);
  EXPECT_EQ(readBytes(script), opened) << "the bytes as they were";
}

// `Pennaril FILE` with a FILE that is not there: the error Open gives.
TEST_F(WindowMendsTest, AMissingFileNamedOnTheCommandLineGivesTheOpenError) {
  newForm();
  const std::string missing = folder.file("missing.txt");
  form->openFile(missing);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_TRUE(user.shown[0].text.starts_with("Cannot open file \"" + missing + "\". "))
      << user.shown[0].text;
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(textOf(form->handle()), L"Pennaril");
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 0);
}

// Save, and Yes to the question of Close file: the notice that the file was
// saved opens under a title without "*".
TEST_F(WindowMendsTest, TheSavedNoticeOpensUnderATitleWithoutStar) {
  const std::function<void()> saves[] = {[this] { chooseMenu(*form, &FormModel::N3); },
                                         [this] {
                                           user.answers = {MessageAnswer::Yes};
                                           chooseMenu(*form, &FormModel::N4);
                                         }};
  for (const auto& save : saves) {
    writeBytes(script, joinLines(tenMissionScript()));
    newForm();
    openScript();
    clickEntry(*form, 1);
    retype(control(Control::LabeledEdit1), L"5");
    ASSERT_EQ(textOf(form->handle()), L"*script.txt - Pennaril");
    user.shown.clear();
    user.titles.clear();
    user.filesToSave = {script};
    save();
    std::size_t notice = user.shown.size();
    for (std::size_t i = 0; i < user.shown.size(); ++i) {
      if (user.shown[i].text == "Saved") notice = i;
    }
    ASSERT_LT(notice, user.shown.size());
    EXPECT_EQ(user.titles[notice], "script.txt - Pennaril");
    form.reset();
  }
}

// The caption of the next dialog box this thread opens; the box is then
// closed as Escape closes it.
std::wstring seenCaption;

LRESULT CALLBACK noteCaptionAndClose(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (sent->message == WM_INITDIALOG && GetAncestor(sent->hwnd, GA_ROOT) == sent->hwnd) {
      seenCaption = textOf(sent->hwnd);
      PostMessageW(sent->hwnd, WM_COMMAND, IDCANCEL, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A notice without a caption of its own shows the program's name, as the
// Qt window's do; the picture dialog is titled by its button, without "...".
TEST_F(WindowMendsTest, TheSavedNoticeAndThePictureDialogHaveTheQtWindowsCaptions) {
  win32::Win32UserInterface system;
  seenCaption = L"(no box)";
  const HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROCRET, noteCaptionAndClose, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  system.showMessage("Saved", "", MessageIcon::Information, MessageButtons::Ok);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(seenCaption, L"win32_window_tests") << "the test program's name";

  newForm();
  openScript();
  openMap(*form);
  user.filesToOpen = {std::nullopt};
  SendMessageW(form->mapWindow().BackgroundButton, BM_CLICK, 0, 0);
  pump(*form);
  ASSERT_FALSE(user.dialogs.empty());
  EXPECT_EQ(user.dialogs.back().Title, "Background");
}

// --- Captions that fit -----------------------------------------------------

SIZE extentOf(HWND control, const std::wstring& text) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

std::wstring withoutAccessKeys(std::wstring text) {
  std::erase(text, L'&');
  return text;
}

RECT clientOf(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return client;
}

// Whether a control's caption fits it, measured with the control's font;
// `problem` says how it does not.
using Fits = std::function<bool(HWND control, std::string& problem)>;

std::string needsHas(long needed, long has) {
  return "needs " + std::to_string(needed) + " px, has " + std::to_string(has);
}

// A push button: the text inside its border and focus frame.
bool buttonFits(HWND button, std::string& problem) {
  const long needed = extentOf(button, withoutAccessKeys(textOf(button))).cx + 2 * 3;
  const long has = clientOf(button).right;
  problem = needsHas(needed, has);
  return needed <= has;
}

// A group box: its caption between the frame's indents.
bool groupFits(HWND group, std::string& problem) {
  const long needed = extentOf(group, textOf(group)).cx + 2 * 8;
  const long has = clientOf(group).right;
  problem = needsHas(needed, has);
  return needed <= has;
}

// A check box of several lines: the caption, wrapped between words, beside the box.
bool checkBoxFits(HWND box, std::string& problem) {
  const RECT client = clientOf(box);
  const int boxWidth = GetSystemMetrics(SM_CXMENUCHECK) + 4;
  const long roomWidth = client.right - boxWidth;
  RECT needed{0, 0, roomWidth, 0};
  const HDC dc = GetDC(box);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  const std::wstring text = textOf(box);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  problem = "needs " + std::to_string(needed.right) + " x " + std::to_string(needed.bottom) +
            " px, has " + std::to_string(roomWidth) + " x " + std::to_string(client.bottom);
  return needed.right <= roomWidth && needed.bottom <= client.bottom;
}

// A drop-down box: every entry fits the field that shows the chosen one.
bool dropDownFits(HWND box, std::string& problem) {
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  GetComboBoxInfo(box, &parts);
  const long has = parts.rcItem.right - parts.rcItem.left;
  for (const std::wstring& entry : win32::comboItems(box)) {
    // An edit field keeps a margin of its own on each side.
    const long needed = extentOf(box, entry).cx + 4;
    if (needed > has) {
      problem = "\"" + utf8FromWide(entry) + "\" " + needsHas(needed, has);
      return false;
    }
  }
  return true;
}

bool labelFits(HWND label, std::string& problem) {
  const long needed = extentOf(label, textOf(label)).cx;
  const long has = clientOf(label).right;
  problem = needsHas(needed, has);
  return needed <= has;
}

// In each language shipped, after a live switch to it, every caption of the
// main window and of the route map fits its control.
TEST_F(WindowMendsTest, EveryCaptionFitsItsControlInEveryLanguage) {
  for (const char* name : {"English.ini", "Russian.ini"}) {
    std::filesystem::copy_file(std::filesystem::path(PENNARIL_LANGUAGES_DIR) / name,
                               pathFromUtf8(folder.file(std::string("languages/") + name)),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove(pathFromUtf8(folder.file("languages/Other.ini")));
  newForm();
  openScript();
  openMap(*form);
  win32::TForm3& map = form->mapWindow();
  struct Checked {
    const char* name;
    HWND control;
    Fits fits;
  };
  const std::vector<Checked> controls = {
      {"Add", control(Control::Button1), buttonFits},
      {"Delete", control(Control::Button2), buttonFits},
      {"Renumber", control(Control::Button3), buttonFits},
      {"About", control(Control::Button4), buttonFits},
      {"Donate", control(Control::Button5), buttonFits},
      {"automatic renumbering", control(Control::CheckBox1), checkBoxFits},
      {"checkpoint group", control(Control::GroupBox1), groupFits},
      {"language group", control(Control::GroupBox2), groupFits},
      {"checkpoint settings group", control(Control::GroupBox3), groupFits},
      {"coordinates group", control(Control::GroupBox4), groupFits},
      {"turning angle group", control(Control::GroupBox5), groupFits},
      {"language box", control(Control::ComboBox1), dropDownFits},
      {"mode box", control(Control::ComboBox2), dropDownFits},
      {"credit line", control(Control::Label1), labelFits},
      {"map's plan box", map.PlanBox, dropDownFits},
      {"map's Fit", map.FitButton, buttonFits},
      {"map's Background", map.BackgroundButton, buttonFits},
      {"map's Calibrate", map.CalibrateButton, buttonFits},
      {"map's total", map.TotalLabel, labelFits},
  };
  // English.ini, then Russian.ini, then back: each switch with the map open.
  for (const int language : {1, 0}) {
    pickFromList(*form, Control::ComboBox1, language);
    for (const Checked& checked : controls) {
      std::string problem;
      const bool fits = checked.fits(checked.control, problem);
      EXPECT_TRUE(fits) << "language " << language << ", " << checked.name << ": " << problem;
    }
  }
}

}  // namespace
}  // namespace pennaril::test
