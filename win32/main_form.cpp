#include "main_form.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <algorithm>
#include <stdexcept>

#include "about_form.h"
#include "checkpoint_selection.h"
#include "main_window.h"
#include "recent_files.h"
#include "script_document.h"
#include "settings_and_languages.h"
#include "value_entry.h"
#include "window_texts.h"
#include "window_wiring.h"
#include "windows_text.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TForm1";

// The value fields X, Y, Z and the angle, in the order of the engine's wiring.
constexpr std::array<Control, 4> kValueFields = {Control::LabeledEdit1, Control::LabeledEdit2,
                                                 Control::LabeledEdit3, Control::Edit1};

std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Changes a control's text only when it differs: the caret and the picture stay.
void setText(HWND window, const std::string& text) {
  const std::wstring wide = wideFromUtf8(text);
  if (textOf(window) != wide) SetWindowTextW(window, wide.c_str());
}

void setEnabled(HWND window, bool enabled) {
  if ((IsWindowEnabled(window) != FALSE) != enabled) EnableWindow(window, enabled ? TRUE : FALSE);
}

std::vector<std::wstring> comboItems(HWND box) {
  std::vector<std::wstring> items;
  const auto count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, i, 0)) + 1,
                      L'\0');
    item.resize(static_cast<std::size_t>(
        SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(item);
  }
  return items;
}

std::vector<std::wstring> listItems(HWND list) {
  std::vector<std::wstring> items;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(item);
  }
  return items;
}

std::vector<std::wstring> wideItems(const std::vector<std::string>& items) {
  std::vector<std::wstring> result;
  for (const std::string& item : items) result.push_back(wideFromUtf8(item));
  return result;
}

void showBox(HWND box, const ComboBoxModel& model) {
  const std::vector<std::wstring> items = wideItems(model.Items);
  if (comboItems(box) != items) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items) {
      SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
  }
  if (SendMessageW(box, CB_GETCURSEL, 0, 0) != model.ItemIndex) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex), 0);
  }
  setText(box, model.Text);
}

void takeBox(HWND box, ComboBoxModel& model) {
  model.Text = utf8FromWide(textOf(box));
  model.ItemIndex = static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
}

COLORREF systemColour(TextColor colour) {
  return GetSysColor(colour == TextColor::WindowText ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
}

int rowAt(HWND list, LPARAM point) {
  const auto found = SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
  if (HIWORD(found) != 0) return -1;
  const int row = LOWORD(found);
  return row < SendMessageW(list, LB_GETCOUNT, 0, 0) ? row : -1;
}

// The entry a key moves the highlight to, or -1 for a key that moves nothing.
int rowAfterKey(HWND list, WPARAM key) {
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (count == 0) return -1;
  const auto current = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  RECT client{};
  GetClientRect(list, &client);
  const auto rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const int page = rowHeight > 0
                       ? std::max(1, static_cast<int>((client.bottom - client.top) / rowHeight) - 1)
                       : 1;
  int row = current;
  switch (key) {
    case VK_UP:
      row = current < 0 ? 0 : current - 1;
      break;
    case VK_DOWN:
      row = current + 1;
      break;
    case VK_HOME:
      row = 0;
      break;
    case VK_END:
      row = count - 1;
      break;
    case VK_PRIOR:
      row = current - page;
      break;
    case VK_NEXT:
      row = current < 0 ? page : current + page;
      break;
    default:
      return -1;
  }
  return std::clamp(row, 0, count - 1);
}

std::wstring shortcutText(const Shortcut& shortcut) {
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
  }
  return text;
}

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
  }
  return 0;
}

Control buttonControl(ButtonModel FormModel::*button) {
  if (button == &FormModel::Button1) return Control::Button1;
  if (button == &FormModel::Button2) return Control::Button2;
  if (button == &FormModel::Button3) return Control::Button3;
  return Control::Button5;  // the Donate button has no model
}

void registerClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) throw std::runtime_error("The main window's class cannot be registered.");
}

}  // namespace

TForm1::TForm1(UserInterface& ui, const std::string& programFolder,
               const std::string& applicationTitle)
    : ui_(ui, [this] { modelToWidgets(); }), editor_(ui_), applicationTitle_(applicationTitle) {
  editor_.ProgramFolder = programFolder;
  editor_.History.setEnabled(true);
  editor_.KeepsRecentFiles = true;
  registerClass();
  // A fixed single border with the system menu and a minimize button only.
  window_ = CreateWindowExW(
      WS_EX_ACCEPTFILES, kClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
      CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("The main window cannot be created.");
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure));
  dpi_ = dpiOf(window_);
  createMenu();
  createControls();
  createShortcuts();
  createTooltips();
  layOut();
  centreOnMonitor(window_);
  runHandler([this] { FormCreate(editor_); });
  form2_ = std::make_unique<TForm2>(editor_.Form1, window_);
}

TForm1::~TForm1() {
  form2_.reset();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (shortcuts_ != nullptr) DestroyAcceleratorTable(shortcuts_);
  if (font_ != nullptr) DeleteObject(font_);
}

void TForm1::show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

void TForm1::createMenu() {
  menu_ = CreateMenu();
  recentMenu_ = CreatePopupMenu();
  editMenu_ = CreatePopupMenu();
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].menu == nullptr) AppendMenuW(menu_, MF_STRING, i + 1, L"");
  }
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(recentMenu_), L"");
  AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(editMenu_), L"");
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].menu == &FormModel::N6) AppendMenuW(editMenu_, MF_STRING, i + 1, L"");
  }
  SetMenu(window_, menu_);
}

void TForm1::createShortcuts() {
  std::vector<ACCEL> keys;
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    for (const Shortcut& shortcut : commands[i].shortcuts) {
      const auto modifiers = static_cast<BYTE>(FVIRTKEY | FCONTROL | (shortcut.shift ? FSHIFT : 0));
      keys.push_back({modifiers, virtualKey(shortcut.key), static_cast<WORD>(i + 1)});
    }
  }
  shortcuts_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void TForm1::createControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const ControlDesign& design : mainFormDesign()) {
    const HWND parent = design.parent == Control::Window ? window_ : control(design.parent);
    // No control takes part in keyboard tabbing: none has a tab stop.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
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
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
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
        style |= SS_LEFT | SS_NOPREFIX |
                 (design.control == Control::Label1 ? 0 : static_cast<DWORD>(SS_CENTERIMAGE));
        break;
    }
    const HWND made = CreateWindowExW(
        exStyle, windowClass, design.fixedText != nullptr ? design.fixedText : L"", style, 0, 0, 10,
        10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(design.control))),
        instance, nullptr);
    if (made == nullptr)
      throw std::runtime_error("A control of the main window cannot be created.");
    controls_[static_cast<std::size_t>(design.control)] = made;
    const auto self = reinterpret_cast<DWORD_PTR>(this);
    if (design.kind == Kind::GroupBox) {
      // Drawn by the program's colours rather than the visual style's.
      SetWindowTheme(made, L"", L"");
      SetWindowSubclass(made, groupProcedure, 0, self);
    }
    if (design.kind == Kind::CheckBox) SetWindowTheme(made, L"", L"");
    if (design.kind == Kind::ListBox) SetWindowSubclass(made, listProcedure, 0, self);
  }
  for (std::size_t i = 0; i < kValueFields.size(); ++i) {
    SetWindowSubclass(control(kValueFields[i]), fieldProcedure, i,
                      reinterpret_cast<DWORD_PTR>(this));
  }
}

void TForm1::createTooltips() {
  tooltips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (tooltips_ == nullptr) return;
  for (Control tipped :
       {Control::Button1, Control::Button2, Control::Button3, Control::CheckBox1,
        Control::LabeledEdit1, Control::LabeledEdit2, Control::LabeledEdit3, Control::Edit1}) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control(tipped));
    tool.uId = reinterpret_cast<UINT_PTR>(control(tipped));
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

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
      const int field =
          scaled(design.height, dpi_) - GetSystemMetricsForDpi(SM_CYEDGE, dpi_) * 2 - 2;
      SendMessageW(made, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
    if (design.kind == Kind::ListBox) {
      SendMessageW(made, LB_SETITEMHEIGHT, 0, scaled(13, dpi_));
    }
    if (design.control == Control::Label1) {
      // Sized to its text, growing to the left from the design's right edge.
      const HDC dc = GetDC(made);
      const HGDIOBJ before = SelectObject(dc, font_);
      SIZE extent{};
      GetTextExtentPoint32W(dc, design.fixedText, static_cast<int>(wcslen(design.fixedText)),
                            &extent);
      SelectObject(dc, before);
      ReleaseDC(made, dc);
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
  const int missing = scaled(kClientHeight, dpi_) - (client.bottom - client.top);
  if (missing != 0) {
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy + missing,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

template <class Handler>
void TForm1::runHandler(Handler&& handler) {
  if (showing_ || window_ == nullptr) return;  // the program's own changes run no handler
  widgetsToModel();
  try {
    handler();
  } catch (const std::exception& error) {
    // The rest of the handler is skipped; what it changed stays.
    editor_.ui.showMessage(errorBoxText(error.what()), applicationTitle_, MessageIcon::Error,
                           MessageButtons::Ok);
  }
  modelToWidgets();
}

void TForm1::widgetsToModel() {
  FormModel& form = editor_.Form1;
  takeBox(control(Control::ComboBox1), form.ComboBox1);
  takeBox(control(Control::ComboBox2), form.ComboBox2);
  takeBox(control(Control::ComboBox3), form.ComboBox3);
  form.ListBox1.ItemIndex =
      static_cast<int>(SendMessageW(control(Control::ListBox1), LB_GETCURSEL, 0, 0));
  form.CheckBox1.Checked =
      SendMessageW(control(Control::CheckBox1), BM_GETCHECK, 0, 0) == BST_CHECKED;
  const std::vector<ValueFieldWiring>& fields = valueFieldWiring();
  for (std::size_t i = 0; i < kValueFields.size(); ++i) {
    (form.*fields[i].model).Text = utf8FromWide(textOf(control(kValueFields[i])));
  }
}

void TForm1::modelToWidgets() {
  if (window_ == nullptr) return;
  const FormModel& form = editor_.Form1;
  struct Showing {
    bool& flag;
    bool before;
    ~Showing() { flag = before; }
  } showing{showing_, showing_};
  showing_ = true;

  setText(window_, pennaril::windowTitle(editor_));
  showMenu();
  showRecentFiles();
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
  for (const ButtonCommand& command : buttonCommands()) {
    if (command.button == nullptr) continue;
    const ButtonModel& model = form.*command.button;
    setText(control(buttonControl(command.button)), model.Caption);
    setEnabled(control(buttonControl(command.button)), model.Enabled);
  }
  const HWND checkBox = control(Control::CheckBox1);
  setText(checkBox, form.CheckBox1.Caption);
  setEnabled(checkBox, form.CheckBox1.Enabled);
  SendMessageW(checkBox, BM_SETCHECK, form.CheckBox1.Checked ? BST_CHECKED : BST_UNCHECKED, 0);

  const HWND list = control(Control::ListBox1);
  const std::vector<std::wstring> entries = wideItems(form.ListBox1.Items);
  if (listItems(list) != entries) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& entry : entries) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  if (SendMessageW(list, LB_GETCURSEL, 0, 0) != form.ListBox1.ItemIndex) {
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(form.ListBox1.ItemIndex), 0);
  }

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
      std::wstring text = wideFromUtf8(*hint);
      TTTOOLINFOW tool{};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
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
  for (HWND inside = focus; inside != nullptr && inside != window_; inside = GetParent(inside)) {
    if (!IsWindowEnabled(inside)) {
      SetFocus(window_);
      break;
    }
  }
}

void TForm1::showMenu() {
  const FormModel& form = editor_.Form1;
  const std::vector<MenuCommand>& commands = menuCommands();
  std::vector<std::wstring> captions;
  for (const MenuCommand& command : commands) {
    std::wstring caption = wideFromUtf8((form.*command.item).Caption);
    // A command inside a menu shows its shortcut; the bar has no room for one.
    if (command.menu != nullptr && !command.shortcuts.empty()) {
      caption += L"\t" + shortcutText(command.shortcuts.front());
    }
    captions.push_back(caption);
  }
  captions.push_back(wideFromUtf8(form.N5.Caption));
  captions.push_back(wideFromUtf8(form.N6.Caption));
  bool redraw = false;
  if (captions != menuShown_) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      item.dwTypeData = captions[i].data();
      SetMenuItemInfoW(commands[i].menu == nullptr ? menu_ : editMenu_, static_cast<UINT>(i + 1),
                       FALSE, &item);
    }
    const int popups = GetMenuItemCount(menu_) - 2;
    item.dwTypeData = captions[commands.size()].data();
    SetMenuItemInfoW(menu_, static_cast<UINT>(popups), TRUE, &item);
    item.dwTypeData = captions[commands.size() + 1].data();
    SetMenuItemInfoW(menu_, static_cast<UINT>(popups + 1), TRUE, &item);
    menuShown_ = captions;
    redraw = true;
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    bool enabled = (form.*commands[i].item).Enabled;
    if (commands[i].item == &FormModel::N7) enabled = editor_.History.canUndo();
    if (commands[i].item == &FormModel::N8) enabled = editor_.History.canRedo();
    EnableMenuItem(commands[i].menu == nullptr ? menu_ : editMenu_, static_cast<UINT>(i + 1),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  if (redraw) DrawMenuBar(window_);
}

// The recent files, newest first, numbered as their access keys.
void TForm1::showRecentFiles() {
  const std::vector<std::string> files = recentFiles(editor_);
  if (files == recentShown_ && !files.empty()) return;
  recentShown_ = files;
  while (GetMenuItemCount(recentMenu_) > 0) DeleteMenu(recentMenu_, 0, MF_BYPOSITION);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::wstring caption = L"&" + std::to_wstring(k + 1) + L" " + wideFromUtf8(files[k]);
    AppendMenuW(recentMenu_, MF_STRING, kRecentFileCommand + k, caption.c_str());
  }
  const int position = GetMenuItemCount(menu_) - 2;
  EnableMenuItem(menu_, static_cast<UINT>(position),
                 MF_BYPOSITION | (files.empty() ? MF_GRAYED : MF_ENABLED));
  DrawMenuBar(window_);
}

void TForm1::openFile(const std::string& path) {
  runHandler([this, &path] { openNamedFile(editor_, path); });
}

bool TForm1::translateShortcut(MSG& message) {
  if (window_ == nullptr || shortcuts_ == nullptr || message.hwnd == nullptr) return false;
  if (GetAncestor(message.hwnd, GA_ROOT) != window_) return false;
  return TranslateAcceleratorW(window_, shortcuts_, &message) != 0;
}

LRESULT CALLBACK TForm1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->handle(message, wParam, lParam);
}

LRESULT CALLBACK TForm1::groupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR form) {
  auto* self = reinterpret_cast<TForm1*>(form);
  switch (message) {
    // The controls inside a group report to the window, as if placed on it.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      return SendMessageW(self->window_, message, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return TRUE;
    }
    case WM_PAINT:
      self->paintGroup(window);
      return 0;
    default:
      return DefSubclassProc(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK TForm1::listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR form) {
  return reinterpret_cast<TForm1*>(form)->listMessage(window, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::fieldProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR field, DWORD_PTR form) {
  return reinterpret_cast<TForm1*>(form)->fieldMessage(field, window, message, wParam, lParam);
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case kPickMessage:
      pickFromBox(static_cast<Control>(wParam), static_cast<int>(lParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(
          colourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), true));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(
          colourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), false));
    case WM_SETCURSOR: {
      // Buttons and the check box show the hand under the pointer.
      const auto over = reinterpret_cast<HWND>(wParam);
      for (Control pointed : {Control::Button1, Control::Button2, Control::Button3,
                              Control::Button4, Control::Button5, Control::CheckBox1}) {
        if (over == control(pointed) && LOWORD(lParam) == HTCLIENT) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    }
    case WM_ACTIVATE:
      // The control that had the focus gets it back when the window is
      // active again, after a box or another program.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        focusBeforeLeaving_ = focus != nullptr && IsChild(window_, focus) ? focus : nullptr;
      } else if (focusBeforeLeaving_ != nullptr && IsWindowEnabled(focusBeforeLeaving_) &&
                 IsWindowEnabled(GetParent(focusBeforeLeaving_))) {
        SetFocus(focusBeforeLeaving_);
        return 0;
      }
      break;
    case WM_DROPFILES:
      dropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLOSE: {
      // An error while closing (a file that cannot be written) keeps the window open.
      bool mayClose = false;
      runHandler([this, &mayClose] { mayClose = FormClose(editor_); });
      if (mayClose) {
        form2_.reset();
        const HWND closing = window_;
        SetWindowLongPtrW(closing, GWLP_USERDATA, 0);
        window_ = nullptr;
        DestroyWindow(closing);
        PostQuitMessage(0);
      }
      return 0;
    }
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      layOut();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::command(int id, int notification, HWND from) {
  if (showing_) return;
  if (from == nullptr) {
    // A menu command or its shortcut.
    const std::vector<MenuCommand>& commands = menuCommands();
    if (id >= kRecentFileCommand) {
      const int index = id - kRecentFileCommand;
      runHandler([this, index] { openRecentFile(editor_, index); });
    } else if (id >= 1 && static_cast<std::size_t>(id) <= commands.size()) {
      const Handler run = commands[static_cast<std::size_t>(id - 1)].run;
      runHandler([this, run] { run(editor_); });
    }
    return;
  }
  if (notification == BN_CLICKED) {
    if (from == control(Control::Button4)) {
      Button4Click();
      return;
    }
    if (from == control(Control::CheckBox1)) {
      runHandler([this] { CheckBox1Click(editor_); });
      return;
    }
    for (const ButtonCommand& button : buttonCommands()) {
      if (from == control(buttonControl(button.button))) {
        const Handler run = button.run;
        runHandler([this, run] { run(editor_); });
        return;
      }
    }
    return;
  }
  // A drop-down box acts on an entry picked from its open list: typed text,
  // and the arrow keys on the closed box, pick nothing.
  const bool missions = from == control(Control::ComboBox3);
  const bool languages = from == control(Control::ComboBox1);
  const bool modes = from == control(Control::ComboBox2);
  if (!missions && !languages && !modes) return;
  bool& listOpen = missions ? missionListOpen_ : languageListOpen_;
  switch (notification) {
    case CBN_DROPDOWN:
      listOpen = true;
      if (languages) runHandler([this] { ComboBox1DropDown(editor_); });
      break;
    case CBN_SELENDOK:
      if (modes) {
        runHandler([this] { ComboBox2Click(editor_); });
      } else if (listOpen) {
        listOpen = false;
        const auto index = SendMessageW(from, CB_GETCURSEL, 0, 0);
        PostMessageW(window_, kPickMessage,
                     static_cast<WPARAM>(missions ? Control::ComboBox3 : Control::ComboBox1),
                     index);
      }
      break;
    case CBN_SELENDCANCEL:
      listOpen = false;
      break;
    default:
      break;
  }
}

void TForm1::pickFromBox(Control box, int index) {
  runHandler([this, box, index] {
    ComboBoxModel& model =
        box == Control::ComboBox3 ? editor_.Form1.ComboBox3 : editor_.Form1.ComboBox1;
    model.ItemIndex = index;
    if (index >= 0 && index < static_cast<int>(model.Items.size())) {
      model.Text = model.Items[static_cast<std::size_t>(index)];
    }
    if (box == Control::ComboBox3) {
      ComboBox3Click(editor_);
    } else {
      ComboBox1Click(editor_);
    }
  });
}

void TForm1::Button4Click() {
  // Not modal: both windows stay usable; a visible About window comes to the front.
  form2_->showOrRaise();
}

void TForm1::clickEntry(int row) {
  runHandler([this, row] {
    editor_.Form1.ListBox1.ItemIndex = row;
    ListBox1Click(editor_);
  });
}

LRESULT TForm1::listMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!pointerInList_) {
        pointerInList_ = true;
        TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, list, 0};
        TrackMouseEvent(&leave);
        runHandler([this] { ListBox1MouseEnter(editor_); });
      }
      return 0;  // dragging does not move the highlight
    case WM_MOUSELEAVE:
      pointerInList_ = false;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The press takes the focus and remembers the entry; the click counts
      // when the button is let go, so that a box it opens does not catch the
      // mouse in the middle of a click.
      SetFocus(list);
      pressedRow_ = rowAt(list, lParam);
      SetCapture(list);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() == list) ReleaseCapture();
      int row = rowAt(list, lParam);
      if (row < 0) row = pressedRow_;
      pressedRow_ = -1;
      if (row >= 0) clickEntry(row);
      return 0;
    }
    case WM_KEYDOWN: {
      // The keys pick the entry they move to; the engine may keep the old one.
      const int row = rowAfterKey(list, wParam);
      if (row < 0) break;
      clickEntry(row);
      return 0;
    }
    case WM_CHAR:
      return 0;  // typing a caption's first letter selects nothing
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

LRESULT TForm1::fieldMessage(std::size_t field, HWND edit, UINT message, WPARAM wParam,
                             LPARAM lParam) {
  const ValueFieldWiring& wiring = valueFieldWiring()[field];
  switch (message) {
    case WM_SETFOCUS: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      runHandler([this] { ValueFieldEnter(editor_); });
      return result;
    }
    case WM_KEYDOWN:
      keysDown_[field].insert(wParam);
      if (wParam == VK_TAB || wParam == VK_RETURN) {
        moveBetweenFields(field, wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        return 0;
      }
      break;
    case WM_CHAR: {
      // Tab and Enter moved the focus already; they type nothing.
      if (wParam == L'\t' || wParam == L'\r' || wParam == L'\n') return 0;
      auto key = static_cast<char16_t>(wParam);
      DWORD start = 0;
      DWORD end = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      runHandler([&] { wiring.keyPress(editor_, key, start, end - start); });
      if (key == 0) return 0;  // a refused character never reaches the field
      return DefSubclassProc(edit, message, key, lParam);
    }
    case WM_KEYUP:
      // Only a key this field received: Enter that closed a box lands here too.
      if (keysDown_[field].erase(wParam) != 0) {
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        runHandler([this, &wiring] { wiring.keyUp(editor_); });
        return result;
      }
      break;
    case WM_PASTE:
      pasteIntoField(field, edit);
      return 0;
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: {
      // The field's own menu changed it: written as a key release writes.
      const std::wstring before = textOf(edit);
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      if (textOf(edit) != before) runHandler([this, &wiring] { wiring.keyUp(editor_); });
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

// Text pasted into a field is taken only when the whole field then passes
// the entry rules.
void TForm1::pasteIntoField(std::size_t field, HWND edit) {
  std::wstring pasted;
  if (OpenClipboard(window_)) {
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
        pasted = text;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring result = textOf(edit).replace(start, end - start, pasted);
  const ValueFieldWiring& wiring = valueFieldWiring()[field];
  bool taken = false;
  runHandler([&] {
    taken =
        takeInsertedText(editor_, editor_.Form1.*wiring.model, wiring.keyUp, utf8FromWide(result));
  });
  if (taken) {
    const auto caret = static_cast<LPARAM>(start + pasted.size());
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(caret), caret);
  }
}

void TForm1::moveBetweenFields(std::size_t field, bool backwards) {
  const int next = nextValueField(editor_.Form1, static_cast<int>(field), backwards);
  const HWND target = control(kValueFields[static_cast<std::size_t>(next)]);
  SetFocus(target);
  SendMessageW(target, EM_SETSEL, 0, -1);
}

COLORREF TForm1::textColourOf(HWND shown) const {
  // Delete has its own font in the window-text colour.
  if (shown == control(Control::Button2)) return systemColour(TextColor::WindowText);
  const FormModel& form = editor_.Form1;
  for (HWND inside = shown; inside != nullptr && inside != window_; inside = GetParent(inside)) {
    if (inside == control(Control::GroupBox5)) return systemColour(form.GroupBox5.FontColor);
    // The coordinates group takes the settings group's font.
    if (inside == control(Control::GroupBox4) || inside == control(Control::GroupBox3)) {
      return systemColour(form.GroupBox3.FontColor);
    }
    if (inside == control(Control::GroupBox1)) return systemColour(form.GroupBox1.FontColor);
  }
  return systemColour(TextColor::WindowText);
}

// A group box drawn by the program: its etched frame and its caption in the
// group's colour, which the system would grey or ignore when disabled.
void TForm1::paintGroup(HWND group) const {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(group, &paint);
  const HGDIOBJ before = SelectObject(dc, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT frame{};
  GetClientRect(group, &frame);
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::wstring caption = textOf(group);
  if (!caption.empty()) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    const int left = scaled(8, dpi_);
    RECT behind{left, 0, left + extent.cx, metrics.tmHeight};
    FillRect(dc, &behind, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColourOf(group));
    TextOutW(dc, left, 0, caption.c_str(), static_cast<int>(caption.size()));
  }
  SelectObject(dc, before);
  EndPaint(group, &paint);
}

HBRUSH TForm1::colourControl(HDC dc, HWND shown, bool field) {
  SetTextColor(dc, textColourOf(shown));
  const int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
  SetBkColor(dc, GetSysColor(background));
  return GetSysColorBrush(background);
}

// A file dropped from the file manager opens as Open opens it.
void TForm1::dropFiles(HDROP drop) {
  std::wstring path;
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
    path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
  }
  DragFinish(drop);
  if (!path.empty()) openFile(utf8FromWide(path));
}

}  // namespace pennaril::win32
