/*
 * Builds the main window from the design table and the engine's menu tables, then carries state
 * both ways between its Win32 controls and the controller. The constructor makes the window,
 * menus, controls and shortcuts before it starts the controller, which gets this object as its
 * view. The model reaches the screen through showControls and the other show methods, and
 * takeControls reads back what the user can change. Keys pass through translateShortcut before
 * they are dispatched. Control handles are looked up by Control value, and a menu command has one
 * id in the bar, the drop-down menus, the list's menu and the shortcut table.
 */
#include "main_form.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <stdexcept>

#include "about_form.h"
#include "changes_form.h"
#include "editor/main_window.h"
#include "editor/recent_files.h"
#include "editor/route_map_settings.h"
#include "editor/window_texts.h"
#include "editor/window_wiring.h"
#include "map_form.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TForm1";

// Delete returns before the prefix is built, so it is shown without Ctrl. For the rest the prefix
// comes first and the key last: S with shift gives "Ctrl+Shift+S", F4 without it gives "Ctrl+F4".
std::wstring shortcutText(const Shortcut& shortcut) {
  if (shortcut.key == ShortcutKey::Delete) return L"Del";  // pressed alone
  std::wstring text = shortcut.shift ? L"Ctrl+Shift+" : L"Ctrl+";
  switch (shortcut.key) {
    case ShortcutKey::N:
      return text + L"N";
    case ShortcutKey::O:
      return text + L"O";
    case ShortcutKey::S:
      return text + L"S";
    case ShortcutKey::F4:
      return text + L"F4";
    case ShortcutKey::Z:
      return text + L"Z";
    case ShortcutKey::Y:
      return text + L"Y";
    case ShortcutKey::M:
      return text + L"M";
    case ShortcutKey::I:
      return text + L"I";
    case ShortcutKey::Up:
      return text + L"Up";
    case ShortcutKey::Down:
      return text + L"Down";
    case ShortcutKey::C:
      return text + L"C";
    case ShortcutKey::V:
      return text + L"V";
    case ShortcutKey::D:
      return text + L"D";
    case ShortcutKey::Delete:
      return L"Del";
  }
  return text;
}

// The virtual-key code of a letter is its capital's character code, so 'N' can stand in an
// FVIRTKEY entry beside VK_F4. A small letter would name a different key.
WORD virtualKey(ShortcutKey key) {
  switch (key) {
    case ShortcutKey::N:
      return 'N';
    case ShortcutKey::O:
      return 'O';
    case ShortcutKey::S:
      return 'S';
    case ShortcutKey::F4:
      return VK_F4;
    case ShortcutKey::Z:
      return 'Z';
    case ShortcutKey::Y:
      return 'Y';
    case ShortcutKey::M:
      return 'M';
    case ShortcutKey::I:
      return 'I';
    case ShortcutKey::Up:
      return VK_UP;
    case ShortcutKey::Down:
      return VK_DOWN;
    case ShortcutKey::C:
      return 'C';
    case ShortcutKey::V:
      return 'V';
    case ShortcutKey::D:
      return 'D';
    case ShortcutKey::Delete:
      return VK_DELETE;
  }
  return 0;
}

// A system colour used as a class brush is given as its index plus one, so that no colour yields a
// null brush.
void registerClass() {
  registerWindowClass(kClassName, {0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true},
                      "The main window's class cannot be registered.");
}

}  // namespace

// The function handed to ui_ captures `this` and looks at controller_ when it is called, not when
// it is made. It must therefore not run before controller_ has been constructed.
TForm1::TForm1(UserInterface& ui, const std::string& programFolder,
               const std::string& applicationTitle)
    : ui_(ui, [this] { controller_.show(); }),
      editor_(ui_),
      controller_(editor_, *this, applicationTitle) {
  // The folder, the undo history and the recent-files setting are in place before
  // controller_.start() works with this editor.
  editor_.Settings.ProgramFolder = programFolder;
  editor_.History.setEnabled(true);
  editor_.Settings.KeepsRecentFiles = true;
  registerClass();
  // A fixed single border with the system menu and a minimize button only.
  window_ = CreateWindowExW(
      WS_EX_ACCEPTFILES, kClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
      CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("The main window cannot be created.");
  // The pointer goes in before the procedure is swapped, so the window already carries this object
  // when windowProcedure gets its first message. Messages sent during creation went to the class's
  // own procedure.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure));
  // layOut scales by dpi_, so this comes before it. The window and its controls are created with
  // stand-by sizes, and centring has to wait until layOut has given the window its real one.
  dpi_ = dpiOf(window_);
  createMenu();
  createControls();
  createShortcuts();
  createTooltips();
  layOut();
  centreOnMonitor(window_);
  // The controls must exist by now, since the controller shows the model through this object. The
  // three owned windows are still null here; showMap and changesOpen test for that.
  controller_.start();
  form2_ = std::make_unique<TForm2>(editor_.Form1, window_);
  // The owned windows take window_ as their owner, so they can be made only after it.
  form3_ = std::make_unique<TForm3>(readMapSettings(editor_.Settings), window_);
  controller_.connectMap(form3_->Map->handlers(), form3_->events);
  form4_ = std::make_unique<TForm4>(window_);
}

// The owned windows go first, while their handles are still valid: destroying an owner also
// destroys the windows it owns.
TForm1::~TForm1() {
  form4_.reset();
  form3_.reset();
  form2_.reset();
  if (window_ != nullptr) {
    // Cleared first, so that messages sent while DestroyWindow runs find no object behind the
    // window.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (shortcuts_ != nullptr) DestroyAcceleratorTable(shortcuts_);
  // The list's menu is attached to no window and has to be destroyed by hand; the menu bar and its
  // drop-down menus go with window_. The font is deleted last, when no control uses it any more.
  if (listMenu_ != nullptr) DestroyMenu(listMenu_);
  if (font_ != nullptr) DeleteObject(font_);
}

// UpdateWindow paints at once instead of waiting until the message queue is empty.
void TForm1::show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

// The menu bar as the engine lays it out, and the checkpoint list's own menu.
void TForm1::createMenu() {
  // Items are added with empty captions; showMenu fills them in and sets which are greyed.
  menu_ = CreateMenu();
  recentMenu_ = CreatePopupMenu();
  const std::vector<MenuCommand>& commands = menuCommands();
  for (const MenuBarEntry& entry : menuBar()) {
    switch (entry.kind) {
      case MenuBarKind::Command:
        // A command's id is its index in menuCommands() plus one: the command at index 5 has id 6
        // here, in the list's menu and in the shortcut table. Inserting a command shifts the later
        // ids in all of them together.
        for (std::size_t i = 0; i < commands.size(); ++i) {
          if (commands[i].item == entry.item) AppendMenuW(menu_, MF_STRING, i + 1, L"");
        }
        break;
      case MenuBarKind::RecentFiles:
        // The count before the append is the position the new entry will get: with two entries
        // already in the bar it is 2. An entry that opens a menu has no command id, so showMenu
        // addresses it by this position.
        recentPosition_ = GetMenuItemCount(menu_);
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(recentMenu_), L"");
        break;
      case MenuBarKind::Menu: {
        const HMENU popup = CreatePopupMenu();
        // Kept with its position for the same reason as the Recent menu; popupMenu later finds the
        // handle by the model member.
        popups_.push_back({entry.item, popup, GetMenuItemCount(menu_)});
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"");
        for (std::size_t i = 0; i < commands.size(); ++i) {
          if (commands[i].menu != entry.item) continue;
          // A separator is left out where it would be the first thing in the menu.
          if (commands[i].separatorBefore && GetMenuItemCount(popup) > 0) {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
          }
          AppendMenuW(popup, MF_STRING, i + 1, L"");
        }
        break;
      }
    }
  }
  SetMenu(window_, menu_);
  listMenu_ = CreatePopupMenu();
  for (const std::size_t i : listMenuCommands()) {
    // Tested against what is already in this menu, not against the full command list: the commands
    // that stand before this one elsewhere may be absent here.
    if (commands[i].separatorBefore && GetMenuItemCount(listMenu_) > 0) {
      AppendMenuW(listMenu_, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenuW(listMenu_, MF_STRING, i + 1, L"");
  }
}

// Compares pointers to members, so an entry is found by which model field it shows, not by its
// caption. Null means that the bar has no drop-down menu for that field.
HMENU TForm1::popupMenu(MenuItemModel FormModel::*item) const {
  for (const Popup& popup : popups_) {
    if (popup.item == item) return popup.menu;
  }
  return nullptr;
}

// The menu a command stands in: the bar, or the drop-down menu it names.
HMENU TForm1::menuHolding(const MenuCommand& command) const {
  // A command that names no menu stands directly in the bar.
  if (command.menu == nullptr) return menu_;
  const HMENU popup = popupMenu(command.menu);
  return popup != nullptr ? popup : menu_;
}

// The shortcuts that stay the controls' own elsewhere (Ctrl+C, Ctrl+V) are
// not in the table: the list and the map pass them to the controller.
void TForm1::createShortcuts() {
  std::vector<ACCEL> keys;
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    for (const Shortcut& shortcut : commands[i].shortcuts) {
      if (shortcut.listAndMapOnly) continue;
      // TranslateAccelerator matches the modifiers exactly, so an entry without FSHIFT does not
      // answer when Shift is held: Ctrl+Z and Ctrl+Shift+Z can be different commands.
      const auto modifiers = static_cast<BYTE>(FVIRTKEY | FCONTROL | (shortcut.shift ? FSHIFT : 0));
      keys.push_back({modifiers, virtualKey(shortcut.key), static_cast<WORD>(i + 1)});
    }
  }
  shortcuts_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

// Walks the design in its order of creation. A child asks for its parent's handle through
// control(), so the parent must have been stored in controls_ earlier in the same loop.
void TForm1::createControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const ControlDesign& design : mainFormDesign()) {
    const HWND parent = design.parent == Control::Window ? window_ : control(design.parent);
    // Tab moves by the engine's order: no control needs a tab stop.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    // Push buttons, group boxes and check boxes are all of the button class and differ by style;
    // the other kinds replace this.
    const wchar_t* windowClass = WC_BUTTONW;
    switch (design.kind) {
      case Kind::DropDown:
        windowClass = WC_COMBOBOXW;
        style |= CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
        break;
      case Kind::Button:
        style |= BS_PUSHBUTTON;
        break;
      case Kind::GroupBox:
        // A group holds its controls: disabled, it blocks their input
        // without greying them, as the design's group boxes do.
        style |= BS_GROUPBOX | WS_CLIPCHILDREN;
        break;
      case Kind::ListBox:
        windowClass = WC_LISTBOXW;
        // Sideways too, to the end of the widest entry.
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case Kind::CheckBox:
        style |= BS_AUTOCHECKBOX | BS_MULTILINE;
        break;
      case Kind::Edit:
        windowClass = WC_EDITW;
        style |= ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case Kind::Label:
        windowClass = WC_STATICW;
        // SS_NOPREFIX shows an "&" as it stands instead of underlining the next letter. Labels
        // other than Label1 are centred vertically, to stand level with the field beside them.
        style |= SS_LEFT | SS_NOPREFIX |
                 (design.control == Control::Label1 ? 0 : static_cast<DWORD>(SS_CENTERIMAGE));
        break;
    }
    // Place and size are provisional until layOut runs. The id is 100 plus the Control value, so
    // ComboBox3, whose value is 1, gets 101.
    const HWND made = CreateWindowExW(
        exStyle, windowClass, design.fixedText != nullptr ? design.fixedText : L"", style, 0, 0, 10,
        10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(design.control))),
        instance, nullptr);
    if (made == nullptr)
      throw std::runtime_error("A control of the main window cannot be created.");
    controls_[static_cast<std::size_t>(design.control)] = made;
    const auto self = reinterpret_cast<DWORD_PTR>(this);
    // Controls inside a group send their notifications to the group box, which is their parent,
    // and not to window_. The subclass procedure sees them there.
    if (design.kind == Kind::GroupBox) {
      // Drawn by the program's colours rather than the visual style's.
      SetWindowTheme(made, L"", L"");
      SetWindowSubclass(made, groupProcedure, 0, self);
    }
    // With a visual style a check box ignores the text colour its parent gives it, so the style is
    // taken off here too.
    if (design.kind == Kind::CheckBox) SetWindowTheme(made, L"", L"");
    if (design.kind == Kind::ListBox) SetWindowSubclass(made, listProcedure, 0, self);
    if (design.control == Control::ComboBox3 || design.control == Control::ComboBox1) {
      // The box and its text field both: the wheel reaches the one, the keys the other.
      SetWindowSubclass(made, boxProcedure, 0, self);
      COMBOBOXINFO parts{};
      parts.cbSize = sizeof parts;
      if (GetComboBoxInfo(made, &parts)) SetWindowSubclass(parts.hwndItem, boxProcedure, 0, self);
    }
  }
  // The subclass id is the field's index in kValueFields and is passed to fieldProcedure with each
  // message: 0 for LabeledEdit1, 3 for Edit1. One procedure can thus serve the four fields.
  for (std::size_t i = 0; i < kValueFields.size(); ++i) {
    SetWindowSubclass(control(kValueFields[i]), fieldProcedure, i,
                      reinterpret_cast<DWORD_PTR>(this));
  }
}

void TForm1::createTooltips() {
  tooltips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  // The window works without tooltips: showControls tests the handle before it updates any text.
  if (tooltips_ == nullptr) return;
  for (Control tipped :
       {Control::Button1, Control::Button2, Control::Button3, Control::CheckBox1,
        Control::LabeledEdit1, Control::LabeledEdit2, Control::LabeledEdit3, Control::Edit1}) {
    TTTOOLINFOW tool{};
    // The size without the structure's last member is accepted by the older common controls
    // library as well as by version 6; the full size is refused by the older one.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tool is known by its window handle instead of a rectangle, and the tooltip watches the
    // mouse over that window itself, so no messages need to be relayed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control(tipped));
    tool.uId = reinterpret_cast<UINT_PTR>(control(tipped));
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// Works out each place from the design's 96 dpi numbers and dpi_, not from the present sizes, so
// repeated calls add up no rounding. At 144 dpi the client width of 840 becomes 1260.
void TForm1::layOut() {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = createFormFont(dpi_);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  for (const ControlDesign& design : mainFormDesign()) {
    const HWND made = control(design.control);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    int left = scaled(design.left, dpi_);
    int width = scaled(design.width, dpi_);
    int height = scaled(design.height, dpi_);
    if (design.kind == Kind::DropDown) {
      // The box's height includes its list; the closed box keeps the design's height.
      height = scaled(kDropDownListHeight, dpi_);
      // The height to set is that of the field inside the box's borders. With a design height of
      // 21 and edges of 2 pixels at 96 dpi it is 21 - 4 - 2 = 15.
      const int field =
          scaled(design.height, dpi_) - GetSystemMetricsForDpi(SM_CYEDGE, dpi_) * 2 - 2;
      // The index -1 means the field of the closed box; 0 would set the entries of its list.
      SendMessageW(made, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
    if (design.kind == Kind::ListBox) {
      SendMessageW(made, LB_SETITEMHEIGHT, 0, scaled(13, dpi_));
    }
    if (design.control == Control::Label1) {
      // Sized to its text, growing to the left from the design's right edge.
      const HDC dc = GetDC(made);
      // A fresh device context holds the system font, so the form's font has to be selected before
      // measuring. Label1 must have a fixedText in the design, as it is read here without a test.
      const HGDIOBJ before = SelectObject(dc, font_);
      SIZE extent{};
      GetTextExtentPoint32W(dc, design.fixedText, static_cast<int>(wcslen(design.fixedText)),
                            &extent);
      SelectObject(dc, before);
      ReleaseDC(made, dc);
      // Only the right edge comes from the design. With left 700 and width 130 at 96 dpi the edge
      // is 830, and a text 140 pixels wide starts at 690.
      left = scaled(design.left + design.width, dpi_) - extent.cx;
      width = extent.cx;
    }
    MoveWindow(made, left, scaled(design.top, dpi_), width, height, TRUE);
  }
  const SIZE size = outerSize(window_, kClientWidth, kClientHeight, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A menu bar that wraps takes client height: the size is set again once it is known.
  RECT client{};
  GetClientRect(window_, &client);
  // If the bar wraps onto a second row of 20 pixels, the client area is 292 high instead of 312,
  // missing is 20, and the window is made 20 pixels taller.
  const int missing = scaled(kClientHeight, dpi_) - (client.bottom - client.top);
  if (missing != 0) {
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy + missing,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The reverse of showControls for what the user can change: boxes, list selection, check mark and
// field texts. Captions and enabled states are not read back, since the model alone decides them.
void TForm1::takeControls(FormModel& form) {
  takeBox(control(Control::ComboBox1), form.ComboBox1);
  takeBox(control(Control::ComboBox2), form.ComboBox2);
  takeBox(control(Control::ComboBox3), form.ComboBox3);
  // With no entry selected the list answers LB_ERR, so ItemIndex becomes -1.
  form.ListBox1.ItemIndex =
      static_cast<int>(SendMessageW(control(Control::ListBox1), LB_GETCURSEL, 0, 0));
  form.CheckBox1.Checked =
      SendMessageW(control(Control::CheckBox1), BM_GETCHECK, 0, 0) == BST_CHECKED;
  // valueFieldWiring() and kValueFields are read with one index, so both must list X, Y, Z and the
  // angle in the same order.
  const std::vector<ValueFieldWiring>& fields = valueFieldWiring();
  for (std::size_t i = 0; i < kValueFields.size(); ++i) {
    (form.*fields[i].model).Text = utf8FromWide(textOf(control(kValueFields[i])));
  }
}

void TForm1::showTitle(const std::string& title) {
  if (window_ != nullptr) setText(window_, title);
}

// Shows the whole model on each call, so a caller need not say what has changed. It does nothing
// while there is no window.
void TForm1::showControls(const FormModel& form) {
  if (window_ == nullptr) return;
  showMenu(form);
  showBox(control(Control::ComboBox1), form.ComboBox1);
  showBox(control(Control::ComboBox2), form.ComboBox2);
  showBox(control(Control::ComboBox3), form.ComboBox3);
  setText(control(Control::Button4), form.Button4.Caption);

  const std::pair<Control, const GroupBoxModel*> groups[] = {{Control::GroupBox1, &form.GroupBox1},
                                                             {Control::GroupBox2, &form.GroupBox2},
                                                             {Control::GroupBox3, &form.GroupBox3},
                                                             {Control::GroupBox4, &form.GroupBox4},
                                                             {Control::GroupBox5, &form.GroupBox5}};
  for (const auto& [group, model] : groups) {
    setText(control(group), model->Caption);
    setEnabled(control(group), model->Enabled);
  }
  // Commands without a push button are passed over; the others find their control through the
  // pointer to the model's member.
  for (const ButtonCommand& command : buttonCommands()) {
    if (command.button == nullptr) continue;
    const ButtonModel& model = form.*command.button;
    setText(control(buttonControl(command.button)), model.Caption);
    setEnabled(control(buttonControl(command.button)), model.Enabled);
  }
  const HWND checkBox = control(Control::CheckBox1);
  setText(checkBox, form.CheckBox1.Caption);
  setEnabled(checkBox, form.CheckBox1.Enabled);
  // BM_SETCHECK sends no click notification, so showing the model does not look like a click by
  // the user.
  SendMessageW(checkBox, BM_SETCHECK, form.CheckBox1.Checked ? BST_CHECKED : BST_UNCHECKED, 0);

  showList(control(Control::ListBox1), form.ListBox1, listShown_);

  const std::vector<ValueFieldWiring>& fields = valueFieldWiring();
  for (std::size_t i = 0; i < kValueFields.size(); ++i) {
    setText(control(kValueFields[i]), (form.*fields[i].model).Text);
  }

  // Tooltips, one short sentence each.
  if (tooltips_ != nullptr) {
    const std::pair<Control, const std::string*> hints[] = {
        {Control::Button1, &form.Button1.Hint},
        {Control::Button2, &form.Button2.Hint},
        {Control::Button3, &form.Button3.Hint},
        {Control::CheckBox1, &form.CheckBox1.Hint},
        {Control::LabeledEdit1, &form.LabeledEdit1.Hint},
        {Control::LabeledEdit2, &form.LabeledEdit2.Hint},
        {Control::LabeledEdit3, &form.LabeledEdit3.Hint},
        {Control::Edit1, &form.Edit1.Hint}};
    for (const auto& [tipped, hint] : hints) {
      // A copy that can be written to, because the structure takes a plain wchar_t pointer. It has
      // to live until SendMessageW returns, which it does.
      std::wstring text = wideFromUtf8(*hint);
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      // Parent and handle together identify the tool and must be the pair given in createTooltips;
      // with another pair no text would be changed.
      tool.hwnd = GetParent(control(tipped));
      tool.uId = reinterpret_cast<UINT_PTR>(control(tipped));
      tool.lpszText = text.data();
      SendMessageW(tooltips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }

  // A group's colour is the text colour of the controls inside that take it.
  RedrawWindow(control(Control::GroupBox1), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  RedrawWindow(control(Control::GroupBox3), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);

  // Nothing to type into in a group that was just disabled.
  const HWND focus = GetFocus();
  // IsWindowEnabled tells a window's own state only: a field in a disabled group still counts as
  // enabled. The walk therefore goes up through the parents, and stops before window_, whose own
  // state does not matter here.
  for (HWND inside = focus; inside != nullptr && inside != window_; inside = GetParent(inside)) {
    if (!IsWindowEnabled(inside)) {
      SetFocus(window_);
      break;
    }
  }
}

void TForm1::showMenu(const FormModel& form) {
  const std::vector<MenuCommand>& commands = menuCommands();
  // One flat list: a caption for each command, then the Recent menu's, then the drop-down menus'.
  // With 20 commands the Recent caption is at 20 and drop-down menu k at 21 + k, which the updates
  // below rely on.
  std::vector<std::wstring> captions;
  for (const MenuCommand& command : commands) {
    std::wstring caption = wideFromUtf8((form.*command.item).Caption);
    // A command inside a menu shows its shortcut; the bar has no room for one.
    if (command.menu != nullptr && !command.shortcuts.empty()) {
      // The tab character moves the shortcut to the menu's right-hand column. Where a command has
      // several shortcuts, the first is the one shown.
      caption += L"\t" + shortcutText(command.shortcuts.front());
    }
    captions.push_back(caption);
  }
  captions.push_back(wideFromUtf8(form.N5.Caption));
  for (const Popup& popup : popups_) captions.push_back(wideFromUtf8((form.*popup.item).Caption));
  bool redraw = false;
  // The texts are written again only when at least one differs from those last shown, for instance
  // after a language switch; the enabled states below are set on each call.
  if (captions != menuShown_) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      item.dwTypeData = captions[i].data();
      SetMenuItemInfoW(menuHolding(commands[i]), static_cast<UINT>(i + 1), FALSE, &item);
      // The list's menu holds an item of its own with the same id, so it needs the same change
      // separately.
      if (commands[i].inListMenu) {
        SetMenuItemInfoW(listMenu_, static_cast<UINT>(i + 1), FALSE, &item);
      }
    }
    item.dwTypeData = captions[commands.size()].data();
    // TRUE makes the number a position: this entry opens a menu and has no command id.
    SetMenuItemInfoW(menu_, static_cast<UINT>(recentPosition_), TRUE, &item);
    for (std::size_t k = 0; k < popups_.size(); ++k) {
      item.dwTypeData = captions[commands.size() + 1 + k].data();
      SetMenuItemInfoW(menu_, static_cast<UINT>(popups_[k].position), TRUE, &item);
    }
    menuShown_ = captions;
    redraw = true;
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const UINT state = MF_BYCOMMAND | ((form.*commands[i].item).Enabled ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menuHolding(commands[i]), static_cast<UINT>(i + 1), state);
    if (commands[i].inListMenu) EnableMenuItem(listMenu_, static_cast<UINT>(i + 1), state);
  }
  // The Recent menu and the drop-down menus in the bar, greyed as their models say.
  std::vector<std::pair<int, bool>> bar = {{recentPosition_, form.N5.Enabled}};
  for (const Popup& popup : popups_) bar.emplace_back(popup.position, (form.*popup.item).Enabled);
  for (const auto& [position, enabled] : bar) {
    const UINT state = MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED);
    // For an entry that opens a menu, GetMenuState also returns the number of its items in the
    // high byte. Only the grey bit is compared, so a change in that number does not count as a
    // change of state.
    if ((GetMenuState(menu_, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED) !=
        (state & MF_GRAYED)) {
      redraw = true;
    }
    EnableMenuItem(menu_, static_cast<UINT>(position), state);
  }
  // A change to the bar of a window already on screen is not painted by itself.
  if (redraw) DrawMenuBar(window_);
}

// The recent files, each opening its file.
void TForm1::showRecentFiles(const std::vector<std::string>& captions) {
  while (GetMenuItemCount(recentMenu_) > 0) DeleteMenu(recentMenu_, 0, MF_BYPOSITION);
  // Ids follow the order of the captions: the third file gets kRecentFileCommand + 2, so
  // subtracting the base from a chosen id gives its index.
  for (std::size_t k = 0; k < captions.size(); ++k) {
    AppendMenuW(recentMenu_, MF_STRING, kRecentFileCommand + k, wideFromUtf8(captions[k]).c_str());
  }
}

// The list scrolls sideways as far as its widest entry.
void TForm1::showListWidth(int width) {
  // `width` is in screen pixels, as textWidth measures it, and only the margin is scaled: at 144
  // dpi a width of 200 gives 206.
  const HWND list = control(Control::ListBox1);
  // The entries stand a few pixels in from the list's edge.
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width + scaled(4, dpi_)), 0);
}

// Measures with font_, the font layOut gave the list, so the result is in pixels of the present
// dpi and must not be scaled again. The old font is put back before the context is released.
int TForm1::textWidth(const std::string& text) const {
  const HWND list = control(Control::ListBox1);
  const HDC dc = GetDC(list);
  const HGDIOBJ before = SelectObject(dc, font_);
  const std::wstring wide = wideFromUtf8(text);
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  SelectObject(dc, before);
  ReleaseDC(list, dc);
  return extent.cx;
}

// A hidden map is not kept up to date; openMap hands it the current model before showing it.
void TForm1::showMap(const Editor& editor) {
  if (form3_ != nullptr && form3_->visible()) form3_->showModel(editor);
}

// The model goes in first, so the window does not appear with what it held when it was last
// hidden.
void TForm1::openMap(const Editor& editor) {
  if (window_ == nullptr) return;
  form3_->showModel(editor);
  form3_->showBeside(window_);
}

void TForm1::openAbout() {
  // Not modal: both windows stay usable; a visible About window comes to the front.
  form2_->showOrRaise();
}

void TForm1::openChanges(const ChangesText& text) {
  if (window_ == nullptr) return;
  form4_->showText(text);
  form4_->showBeside(window_);
}

// False also while form4_ is still to be made, as during controller_.start().
bool TForm1::changesOpen() const {
  return form4_ != nullptr && form4_->visible();
}

// form4_ must exist, which is certain once changesOpen() has returned true.
void TForm1::showChanges(const ChangesText& text) {
  form4_->showText(text);
}

// Closing the Show changes window merely hides it, so openChanges can show the same window again.
void TForm1::closeOwnedWindows() {
  if (form4_->visible()) form4_->close();
  if (form3_->visible()) form3_->close();
}

// Goes through the controls in tab order and gives None for a window that is not among them, such
// as a group box or window_ itself.
WindowControl TForm1::controlOf(HWND window) const {
  if (window == nullptr) return WindowControl::None;
  for (WindowControl control : tabOrder()) {
    const HWND shown = this->control(windowControl(control));
    // A drop-down box's text field counts as the box.
    if (shown == window || GetParent(window) == shown) return control;
  }
  return WindowControl::None;
}

WindowControl TForm1::focusedControl() const {
  return controlOf(GetFocus());
}

// A control is usable when it is visible and neither it nor a parent below window_ is disabled, so
// a field in a disabled group is not.
bool TForm1::usable(WindowControl which) const {
  // windowControl turns None into Button5, so without this test the answer would be the one for
  // that button. focus() tests for None for the same reason.
  if (which == WindowControl::None) return false;
  const HWND shown = control(windowControl(which));
  if (shown == nullptr || !IsWindowVisible(shown)) return false;
  for (HWND inside = shown; inside != nullptr && inside != window_; inside = GetParent(inside)) {
    if (!IsWindowEnabled(inside)) return false;
  }
  return true;
}

void TForm1::focus(WindowControl which, bool selectAll) {
  if (which == WindowControl::None) return;
  const HWND shown = control(windowControl(which));
  if (shown == nullptr) return;
  SetFocus(shown);
  if (!selectAll) return;
  // The range 0 to -1 selects the whole text. An edit field takes it as two parameters, a
  // drop-down box packed into one, hence the two messages.
  if (valueFieldIndex(which) >= 0) SendMessageW(shown, EM_SETSEL, 0, -1);
  const Kind kind = designOf(windowControl(which)).kind;
  if (kind == Kind::DropDown) SendMessageW(shown, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void TForm1::openFile(const std::string& path) {
  controller_.openFile(path);
}

// Returns true when the key has been dealt with and the message must not be dispatched as well.
// The special keys are tried first, each for its own window, and the shortcut table last.
bool TForm1::translateShortcut(MSG& message) {
  if (window_ == nullptr || shortcuts_ == nullptr || message.hwnd == nullptr) return false;
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  // Tab, and Enter in a drop-down box, follow the window's rules in every
  // control; the value fields take their keys themselves.
  if (root == window_ && message.message == WM_KEYDOWN &&
      (message.wParam == VK_TAB || message.wParam == VK_RETURN)) {
    // The window itself has the focus before any control has taken it.
    const WindowControl where = controlOf(message.hwnd);
    // Enter in a box whose list is open picks the entry: the box's own.
    const HWND box = where == WindowControl::None ? nullptr : control(windowControl(where));
    const bool listOpen = box != nullptr && designOf(windowControl(where)).kind == Kind::DropDown &&
                          SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
    // With no control found, the key counts only if it was sent to window_ itself. If the
    // controller declines it, the message goes on to the shortcut table below.
    if (!listOpen && (where != WindowControl::None || message.hwnd == window_) &&
        valueFieldIndex(where) < 0 &&
        controller_.keyDown(where, keyStroke(message.wParam), static_cast<int>(message.wParam))) {
      return true;
    }
  }
  if (message.message == WM_KEYDOWN && form3_ != nullptr && root == form3_->handle() &&
      message.wParam == VK_TAB) {
    // Tab moves between the map window's controls, the calibration fields too.
    const HWND next = GetNextDlgTabItem(root, message.hwnd, GetKeyState(VK_SHIFT) < 0);
    // The whole text of an edit field is selected on arrival, as a dialog box does it; controls of
    // other classes just get the focus.
    if (next != nullptr) {
      SetFocus(next);
      wchar_t className[16]{};
      GetClassNameW(next, className, 16);
      if (lstrcmpiW(className, WC_EDITW) == 0) SendMessageW(next, EM_SETSEL, 0, -1);
    }
    // Taken even when there is no next control, so Tab does not reach the map's controls as a key
    // press.
    return true;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
      ((form2_ != nullptr && root == form2_->handle()) ||
       (form4_ != nullptr && root == form4_->handle()))) {
    SendMessageW(root, WM_CLOSE, 0, 0);  // Escape closes About and Show changes
    return true;
  }
  // The map's and the Show changes window's keys too: saving, undoing and
  // redoing work from there.
  const bool changesWindow = form4_ != nullptr && root == form4_->handle();
  // Any other window, About included, keeps its keys and gets no shortcuts.
  if (root != window_ && !changesWindow && (form3_ == nullptr || root != form3_->handle())) {
    return false;
  }
  // The command goes to window_ whichever window had the key, so Ctrl+S in the map acts like
  // Ctrl+S in the main window. Windows sends no command for a menu item that showMenu has greyed.
  return TranslateAcceleratorW(window_, shortcuts_, &message) != 0;
}

}  // namespace pennaril::win32
