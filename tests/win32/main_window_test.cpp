// The Windows main window as it starts and as its commands change it: the
// design's places at the monitor's dots per inch, the language's texts, the
// states and colours of the controls, the About window, the language
// switch, the error box and closing.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "about_form.h"
#include "text/file_path.h"
#include "win32_user_interface.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

// The caption comes back as stored, with its ampersand and, after a tab, its shortcut, so expected
// texts must spell both out: L"&Undo\tCtrl+Z". The buffer starts zeroed, so a position that has no
// item gives an empty string.
std::wstring menuText(HMENU menu, UINT position) {
  wchar_t text[256]{};
  GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return text;
}

// The colour a control's text is drawn in, as the window tells it.
COLORREF drawnColour(TForm1& form, Control control) {
  const HDC dc = GetDC(form.handle());
  // The window is asked as a control about to paint would ask it, and its handler leaves the text
  // colour in the device context. The same message serves list and edit controls here. The colour
  // must be read before the context is released.
  SendMessageW(form.handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(form.control(control)));
  const COLORREF colour = GetTextColor(dc);
  ReleaseDC(form.handle(), dc);
  return colour;
}

// Both colours come from the running system, so the colour tests hold under whatever colours the
// user has set.
const COLORREF kShadow = GetSysColor(COLOR_BTNSHADOW);
const COLORREF kWindowText = GetSysColor(COLOR_WINDOWTEXT);

// One row of the design. The numbers are never compared as they stand, but scaled to the window's
// dots per inch first.
struct DesignedPlace {
  Control control;
  Control parent;                // the window or the group box that holds it
  int left, top, width, height;  // within the parent's client area, at 96 dots per inch
};

// A child's place counts from its group box: ListBox1 at 16, 24 inside GroupBox1 at 8, 35 stands
// at 24, 59 in the window. A control moved to another parent therefore needs new numbers as well.
// The drop-down boxes are checked apart, in expectDesignedPlaces.
const DesignedPlace kPlaces[] = {
    {Control::Button4, Control::Window, 772, 8, 60, 21},
    {Control::GroupBox1, Control::Window, 8, 35, 217, 241},
    {Control::ListBox1, Control::GroupBox1, 16, 24, 105, 201},
    {Control::Button2, Control::GroupBox1, 127, 55, 75, 25},
    {Control::CheckBox1, Control::GroupBox1, 127, 128, 75, 28},
    {Control::Button3, Control::GroupBox1, 127, 200, 75, 25},
    {Control::GroupBox2, Control::Window, 655, 35, 177, 57},
    {Control::GroupBox3, Control::Window, 248, 35, 385, 153},
    {Control::GroupBox4, Control::GroupBox3, 16, 24, 169, 113},
    {Control::LabeledEdit2, Control::GroupBox4, 24, 47, 121, 21},
    {Control::LabeledEdit3, Control::GroupBox4, 24, 74, 121, 21},
    {Control::GroupBox5, Control::GroupBox3, 200, 24, 169, 57},
    {Control::Edit1, Control::GroupBox5, 24, 20, 119, 21},
    {Control::Button5, Control::Window, 8, 282, 75, 25},
};

// The rectangle of a control in its parent's client coordinates.
RECT placeInParent(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  // GetWindowRect answers in screen coordinates, and a null source window means the screen. The
  // count of 2 treats the rectangle as its two corner points, so right and bottom are moved along
  // with left and top.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The dots per inch are read from the form, so the one table serves every scale. An ASSERT that
// fails in here leaves only this function, and the calling test goes on.
void expectDesignedPlaces(TForm1& form) {
  const UINT dpi = form.dpi();
  SCOPED_TRACE(dpi);
  RECT client{};
  GetClientRect(form.handle(), &client);
  // MulDiv rounds to the nearest whole number, so the layout has to round the same way: a top of
  // 35 at 120 dots per inch is 43.75 and must come out as 44. The client area is measured, since
  // the border and menu come on top of it.
  EXPECT_EQ(client.right, MulDiv(840, dpi, 96));
  EXPECT_EQ(client.bottom, MulDiv(312, dpi, 96));
  for (const DesignedPlace& place : kPlaces) {
    SCOPED_TRACE(static_cast<int>(place.control));
    const HWND control = form.control(place.control);
    const HWND parent =
        place.parent == Control::Window ? form.handle() : form.control(place.parent);
    // Checked before the places, because these are relative to the parent and would mean nothing
    // under another one.
    ASSERT_EQ(GetParent(control), parent);
    const RECT shown = placeInParent(control);
    EXPECT_EQ(shown.left, MulDiv(place.left, dpi, 96));
    EXPECT_EQ(shown.top, MulDiv(place.top, dpi, 96));
    EXPECT_EQ(shown.right - shown.left, MulDiv(place.width, dpi, 96));
    EXPECT_EQ(shown.bottom - shown.top, MulDiv(place.height, dpi, 96));
  }
  // The drop-down boxes: their places, and the closed box as high as designed.
  for (const auto& [box, left, top] :
       {std::tuple{Control::ComboBox2, 8, 8}, std::tuple{Control::ComboBox3, 167, 8},
        std::tuple{Control::ComboBox1, 16, 20}}) {
    const RECT shown = placeInParent(form.control(box));
    EXPECT_EQ(shown.left, MulDiv(left, dpi, 96));
    EXPECT_EQ(shown.top, MulDiv(top, dpi, 96));
    // Width and height are the same for the three boxes, so the tuples carry only left and top,
    // each within the box's own parent.
    EXPECT_EQ(shown.right - shown.left, MulDiv(145, dpi, 96));
    EXPECT_EQ(shown.bottom - shown.top, MulDiv(21, dpi, 96));
  }
  // The credit line is sized to its text and ends at the design's right edge.
  EXPECT_EQ(placeInWindow(form, Control::Label1).right, MulDiv(684 + 148, dpi, 96));
  // Tahoma, 11 pixels high at 96 dots per inch.
  LOGFONTW font{};
  const auto handle =
      reinterpret_cast<HFONT>(SendMessageW(form.control(Control::ListBox1), WM_GETFONT, 0, 0));
  // A control that was never given a font answers null here, which would leave nothing to describe
  // below.
  ASSERT_NE(handle, nullptr);
  GetObjectW(handle, sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, L"Tahoma");
  // A negative height asks for the height of the characters without the leading above them. At 144
  // dots per inch 11 becomes 16.5, rounded up to 17, so the font must report -17.
  EXPECT_EQ(font.lfHeight, -MulDiv(11, dpi, 96));
}

TEST_F(WindowTest, ControlsStandAtTheDesignsPlacesScaledToTheMonitor) {
  newForm();
  expectDesignedPlaces(*form);
  // Moved to a monitor of other dots per inch, the window lays itself out anew.
  for (const UINT dpi : {144u, 120u}) {
    // The rectangle suggested is the one the window already has, not a scaled one. The client size
    // checked afterwards must therefore come from the window's own layout.
    RECT suggested{};
    GetWindowRect(form->handle(), &suggested);
    SendMessageW(form->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    pump(*form);
    // Without this check a window that ignored the message would still pass, as the expected
    // places follow form->dpi(). Going down from 144 to 120 also shows that scaling starts from
    // the design: a height of 21 becomes 32 at 144, and scaling that on would give 27 where 26 is
    // right.
    ASSERT_EQ(form->dpi(), dpi);
    expectDesignedPlaces(*form);
  }
}

TEST_F(WindowTest, TheWindowHasAFixedBorderAndNoMaximizeButton) {
  newForm();
  const auto style = GetWindowLongPtrW(form->handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  // No control takes part in keyboard tabbing.
  for (std::size_t i = 0; i < win32::kControlCount; ++i) {
    // Tab still moves the focus, as the tests in editing_test.cpp show, so that movement does not
    // rest on this style. For a child window the bit means a tab stop; in the main window's style
    // the same bit is WS_MAXIMIZEBOX.
    EXPECT_FALSE(GetWindowLongPtrW(control(static_cast<Control>(i)), GWL_STYLE) & WS_TABSTOP) << i;
  }
}

TEST_F(WindowTest, StartUpShowsTheLanguagesTextsAndNothingToEdit) {
  newForm();
  EXPECT_EQ(textOf(form->handle()), L"Pennaril");
  const HMENU menu = GetMenu(form->handle());
  const std::vector<std::wstring> bar = {L"&Create", L"&Open", L"&Save",  L"C&lose file",
                                         L"&Recent", L"&Edit", L"Ro&ute", L"&Map"};
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(bar.size()));
  for (UINT i = 0; i < bar.size(); ++i) EXPECT_EQ(menuText(menu, i), bar[i]);
  // Position 5 is "&Edit" in the bar above; a menu added before it shifts this number.
  const HMENU edit = GetSubMenu(menu, 5);
  EXPECT_EQ(menuText(edit, 0), L"&Undo\tCtrl+Z");
  EXPECT_EQ(menuText(edit, 1), L"&Redo\tCtrl+Y");
  // GetMenuState returns several flags at once, so the grey one is masked out. Undo is grey
  // because nothing has been edited yet.
  EXPECT_EQ(GetMenuState(edit, 0, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

  const std::pair<Control, std::wstring> texts[] = {
      {Control::GroupBox1, L" Checkpoints "},
      {Control::GroupBox3, L" Checkpoint settings "},
      {Control::GroupBox5, L" Turning angle "},
      {Control::Button1, L"Add"},
      {Control::Button3, L"Renumber"},
      {Control::Button4, L"About"},
      {Control::Button5, L"Donate"},
      {Control::ComboBox2, L"Cannonball Run"},
      {Control::ComboBox3, L"Cargo Haul"},
      {Control::ComboBox1, L"English"},
      {Control::CheckBox1, L"Renumber automatically"}};
  for (const auto& [shown, text] : texts) EXPECT_EQ(textOf(control(shown)), text);
  EXPECT_EQ(SendMessageW(control(Control::ComboBox3), CB_GETCOUNT, 0, 0), 10);
  EXPECT_EQ(SendMessageW(control(Control::ComboBox1), CB_GETCOUNT, 0, 0), 2);

  // With no file open there is nothing to add, delete or renumber. The mission and language boxes
  // below stay usable, as neither needs a file.
  for (Control off : {Control::GroupBox1, Control::Button1, Control::Button2, Control::Button3,
                      Control::CheckBox1, Control::GroupBox3}) {
    EXPECT_FALSE(IsWindowEnabled(control(off))) << static_cast<int>(off);
  }
  for (Control on : {Control::ComboBox1, Control::ComboBox3, Control::Button4, Control::Button5}) {
    EXPECT_TRUE(IsWindowEnabled(control(on))) << static_cast<int>(on);
  }
  EXPECT_EQ(drawnColour(*form, Control::GroupBox1), kShadow);
  EXPECT_EQ(drawnColour(*form, Control::LabelX), kShadow);
  // Button2 is disabled as well, yet keeps the plain text colour: the answer does not simply
  // follow whether a control is enabled.
  EXPECT_EQ(drawnColour(*form, Control::Button2), kWindowText);  // its own font
}

TEST_F(WindowTest, ClickingAnEntryEnablesTheFieldsAndColoursTheGroups) {
  newForm();
  openScript(1);
  EXPECT_TRUE(IsWindowEnabled(control(Control::GroupBox1)));
  EXPECT_EQ(drawnColour(*form, Control::ListBox1), kWindowText);
  // Opening a file fills the list but selects nothing, so the settings group waits for the first
  // click.
  EXPECT_FALSE(IsWindowEnabled(control(Control::GroupBox3)));

  struct Case {
    int row;
    COLORREF angleColour;
  };
  // Row 0 comes twice, so that the angle group is seen to come back after a checkpoint has
  // switched it off.
  for (const Case& click : {Case{0, kWindowText}, Case{1, kShadow}, Case{0, kWindowText}}) {
    SCOPED_TRACE(click.row);
    clickEntry(*form, click.row);
    EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCURSEL, 0, 0), click.row);
    EXPECT_TRUE(IsWindowEnabled(control(Control::GroupBox3)));
    // Delete only for a checkpoint: the Start entry cannot be deleted.
    EXPECT_EQ(IsWindowEnabled(control(Control::Button2)) != FALSE, click.row != 0);
    EXPECT_EQ(drawnColour(*form, Control::LabelX), kWindowText);
    EXPECT_EQ(drawnColour(*form, Control::Edit1), click.angleColour);
    EXPECT_EQ(IsWindowEnabled(control(Control::GroupBox5)) != FALSE, click.row == 0);
    const MissionParts parts = tenMissionParts(1);
    // Row 0 is the Start, so the checkpoint in row n is records[n - 1]: row 1 shows records[0].
    const Point& shown = click.row == 0 ? parts.start : parts.records[0].at;
    EXPECT_EQ(utf8TextOf(control(Control::LabeledEdit2)), shown.y);
  }
}

TEST_F(WindowTest, AboutShowsOneWindowWithTheCommandsInTheLanguage) {
  newForm();
  // The window exists, hidden, before About is first pressed. This reference and its handle are
  // used to the end of the test, which is why closing may only hide the window.
  win32::TForm2& about = form->aboutWindow();
  EXPECT_FALSE(IsWindowVisible(about.handle()));
  clickButton(*form, Control::Button4);
  ASSERT_TRUE(IsWindowVisible(about.handle()));
  EXPECT_EQ(textOf(about.handle()), L"About");
  const std::vector<std::wstring> lines = {L"Create - Ctrl+N", L"Open - Ctrl+O", L"Save - Ctrl+S",
                                           L"Close file - Ctrl+F4"};
  // The four command lines are labels 3 to 6.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(textOf(about.label(3 + i)), lines[i]);
  EXPECT_EQ(textOf(about.label(0)), L"Pennaril");

  // A second press keeps the one window; closing hides it, and the next
  // About shows the language chosen meanwhile.
  clickButton(*form, Control::Button4);
  EXPECT_TRUE(IsWindowVisible(about.handle()));
  SendMessageW(about.handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(about.handle()));
  ASSERT_TRUE(IsWindow(about.handle()));
  pickFromList(*form, Control::ComboBox1, 1);
  clickButton(*form, Control::Button4);
  // The letter Ж marks the texts of the second language, so a caption left in English shows up at
  // once. Being non-ASCII, it also shows that the texts survive the conversion to wide characters.
  EXPECT_EQ(textOf(about.handle()), L"ЖAbout");
  EXPECT_EQ(textOf(about.label(3)), L"ЖCreate - Ctrl+N");
}

TEST_F(WindowTest, PickingALanguageShowsItsTextsAndStoresIt) {
  newForm();
  openScript(2);
  pickFromList(*form, Control::ComboBox1, 1);
  // No asterisk stands before the name: changing the language is not a change to the file.
  EXPECT_EQ(textOf(form->handle()), L"script.txt - ЖPennaril");
  EXPECT_EQ(textOf(control(Control::Button1)), L"ЖAdd");
  EXPECT_EQ(textOf(control(Control::GroupBox1)), L" ЖCheckpoints ");
  EXPECT_EQ(menuText(GetMenu(form->handle()), 0), L"Ж&Create");
  // LB_GETTEXT is told no buffer size, so the array must be long enough for the whole entry and
  // its null character.
  wchar_t entry[64]{};
  SendMessageW(control(Control::ListBox1), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, L"ЖCheckpoint 1");
  // The choice is already in the settings file here, while the window is still open.
  EXPECT_NE(readBytes(folder.file("settings.ini")).find("Language=Other.ini"), std::string::npos);
}

TEST_F(WindowTest, PickingAMissionFromTheListShowsItsCheckpoints) {
  newForm();
  openScript();
  for (int mission : {4, 0, 9}) {
    pickFromList(*form, Control::ComboBox3, mission);
    // The list holds the Start above the checkpoints, hence one more than the records.
    EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0),
              static_cast<LRESULT>(tenMissionParts(mission).records.size() + 1));
    EXPECT_EQ(utf8TextOf(control(Control::ComboBox3)), std::string(kMissionNames[mission]));
  }
}

// Mission 2 without its end line, followed by mission 3's label in capitals:
// its block would run into mission 3's. The mission switch and Open leave the
// failed cut-out: nothing listed, Add and Save refused, the file unchanged.
TEST_F(WindowTest, ABlockRunningIntoTheNextMissionLeavesNothingToEditOrSave) {
  auto lines = tenMissionScript();
  const auto label = std::find(lines.begin(), lines.end(), ":Label3373");
  // The search starts at the mission's own label, so an equal line further up could not be taken
  // instead. Erasing invalidates iterators behind that point, so the next label is looked up only
  // afterwards, and its line number counts the file as it is written.
  lines.erase(std::find(label, lines.end(), "Jump @Label3382"));
  const auto next = std::find(lines.begin(), lines.end(), ":Label3374");
  *next = ":LABEL3374";
  // The message names the label as ":Label3374" although the file has it in capitals, so labels
  // must be matched without regard to case.
  const std::string message =
      "The mission \"Long Way Round\" has no end line \"Jump @Label3382\" before the label "
      "\":Label3374\" of mission Getting Wood at line " +
      std::to_string(next - lines.begin() + 1) + ".";
  writeBytes(script, joinLines(lines));
  const std::string before = readBytes(script);
  newForm();
  const auto nothingToEditOrSave = [&](const char* after) {
    SCOPED_TRACE(after);
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(user.shown.back().text, message);
    EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(form->editor().Document.BlockLines.count(), 0);
    EXPECT_FALSE(IsWindowEnabled(control(Control::Button2)));
    EXPECT_FALSE(IsWindowEnabled(control(Control::GroupBox3)));
    const std::size_t shown = user.shown.size();
    // A disabled Add counts as refused; an enabled one is pressed and must leave list and block
    // empty.
    if (IsWindowEnabled(control(Control::Button1))) clickButton(*form, Control::Button1);  // Add
    EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(form->editor().Document.BlockLines.count(), 0);
    // A target is supplied so that a save which wrongly went ahead would reach the script and show
    // in the comparison of its bytes.
    user.filesToSave = {script};
    chooseMenu(*form, &FormModel::N3);  // Save
    // Add may have shown a message of its own, so the count must only have grown, and the last
    // message is the one judged.
    ASSERT_GT(user.shown.size(), shown);
    EXPECT_EQ(user.shown.back().icon, MessageIcon::Error);
    EXPECT_EQ(readBytes(script), before);
  };

  openScript();  // Cargo Haul is whole
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 2);
  pickFromList(*form, Control::ComboBox3, 1);
  nothingToEditOrSave("the mission switch");
  // Nothing is pending after the failed switch: switching on asks nothing.
  std::size_t shown = user.shown.size();
  pickFromList(*form, Control::ComboBox3, 2);  // Getting Wood is whole
  EXPECT_EQ(user.shown.size(), shown);
  EXPECT_GT(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(readBytes(script), before);
  pickFromList(*form, Control::ComboBox3, 1);
  nothingToEditOrSave("the mission switch back");
  user.filesToOpen = {script};
  shown = user.shown.size();
  chooseMenu(*form, &FormModel::N2);        // Open with the box on Long Way Round
  EXPECT_EQ(user.shown.size(), shown + 1);  // the cut-out's error, no question before it
  nothingToEditOrSave("Open");
  EXPECT_EQ(readBytes(script), before);
}

TEST_F(WindowTest, TheClosedMissionBoxKeepsItsTextUnderArrowKeysAndTheWheel) {
  newForm();
  openScript(2);
  const HWND box = control(Control::ComboBox3);
  COMBOBOXINFO parts{};
  // GetComboBoxInfo fails unless the size is set first. The keys then go to hwndItem, the text
  // part of the box.
  parts.cbSize = sizeof parts;
  ASSERT_TRUE(GetComboBoxInfo(box, &parts));
  // A plain drop-down box changes its selection on these keys even while closed, which here would
  // switch the mission.
  for (const WPARAM key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR}) {
    pressKey(parts.hwndItem, key, 0);
    pump(*form);
    EXPECT_EQ(utf8TextOf(box), std::string(kMissionNames[2])) << key;
  }
  // The high word is the wheel's movement, read as a signed number; a negative one turns towards
  // the user, which in a plain box picks the next item.
  SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  pump(*form);
  EXPECT_EQ(utf8TextOf(box), std::string(kMissionNames[2]));
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 4);
}

TEST_F(WindowTest, TheCheckBoxStoresTheOptionAndDonateAsksForThePage) {
  newForm();
  openScript();
  // The check box is disabled until a file is open, hence openScript first.
  clickButton(*form, Control::CheckBox1);
  EXPECT_EQ(SendMessageW(control(Control::CheckBox1), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_NE(readBytes(folder.file("settings.ini")).find("CheckpointsRecalculation=true"),
            std::string::npos);
  clickButton(*form, Control::CheckBox1);
  EXPECT_NE(readBytes(folder.file("settings.ini")).find("CheckpointsRecalculation=false"),
            std::string::npos);

  clickButton(*form, Control::Button5);
  ASSERT_EQ(user.openedPages.size(), 1u);
  // Finding the text at position 0 means the address begins with it.
  EXPECT_EQ(user.openedPages[0].rfind("https://", 0), 0u);
}

TEST_F(WindowTest, AStartUpThatCannotReadTheSettingsShowsTheErrorBoxAndTheWindow) {
  // Removed before newForm, because the settings are read while the window starts.
  std::filesystem::remove(pathFromUtf8(folder.file("settings.ini")));
  newForm();
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].caption, "Pennaril");
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Error);
  EXPECT_NE(user.shown[0].text.find("Cannot open file \""), std::string::npos);
  EXPECT_NE(user.shown[0].text.find("settings.ini"), std::string::npos);
  EXPECT_TRUE(IsWindowVisible(form->handle()));
  // No command runs on what was not read: Open still asks for a file.
  user.filesToOpen = {std::nullopt};
  chooseMenu(*form, &FormModel::N2);
  EXPECT_EQ(user.dialogs.size(), 1u);
}

TEST_F(WindowTest, AnErrorThatEndsAHandlerShowsTheErrorBoxCaptionedWithTheProgram) {
  newForm();
  openScript();
  // The folder does not exist, so the file cannot be created. Exactly one message may follow,
  // which also rules out a "Saved" beside the error.
  user.filesToSave = {folder.file("missing folder/script.txt")};
  chooseMenu(*form, &FormModel::N3);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].caption, "Pennaril");
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(user.shown[0].text.rfind("Cannot create file \"", 0), 0u) << user.shown[0].text;
  EXPECT_EQ(user.shown[0].text.back(), '.');
  // The window goes on: the file stays open.
  EXPECT_EQ(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0), 2);
}

TEST_F(WindowTest, ClosingWithAPendingChangeAsksAndClosesOnNo) {
  newForm();
  openScript();
  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit1), L"5");
  user.answers = {MessageAnswer::Cancel};
  SendMessageW(form->handle(), WM_CLOSE, 0, 0);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Save changes?");
  EXPECT_FALSE(form->closed());  // Cancel keeps the window with the edit
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)), L"5");

  // The second close has to ask again, since Cancel left the change pending. No then closes
  // without writing, so the file still equals the script as set up.
  user.answers = {MessageAnswer::No};
  SendMessageW(form->handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(form->closed());
  EXPECT_EQ(readBytes(script), joinLines(tenMissionScript()));
  MSG quit{};
  // The quit message proves that closing ends the program's message loop. It is removed because it
  // would otherwise stay in this thread's queue and end the loop of a later test.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(FileDialogFilter, TheSystemTakesThePartsEndedByNullCharacters) {
  using namespace std::string_literals;
  // The s suffix keeps the null characters inside the literals; without it the string would stop
  // at the first one.
  const std::pair<std::string, std::wstring> cases[] = {
      {"Text files (*.txt)|*.txt", L"Text files (*.txt)\0*.txt\0\0"s},
      {"Текст (*.txt)|*.txt|All|*.*", L"Текст (*.txt)\0*.txt\0All\0*.*\0\0"s},
  };
  for (const auto& [filter, expected] : cases) {
    const std::wstring made = win32::systemFilter(filter);
    // The string's own terminator is the list's last null character.
    EXPECT_EQ(std::wstring(made.c_str(), made.size() + 1), expected) << filter;
  }
}

}  // namespace
}  // namespace pennaril::test
