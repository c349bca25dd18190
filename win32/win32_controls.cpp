/*
 * Moves texts, entries and selections between the editor's UTF-8 models and the standard controls
 * through window messages, and also registers window classes and turns virtual keys into key
 * strokes. The showing functions first compare the control with the model and send a changing
 * message only on a difference, so showing the same model again leaves the control alone. Entries
 * are brought up to date before the selection, because replacing entries can lose it. Drop-down
 * boxes are read back for the comparison, while list boxes rely on a copy kept by the caller.
 */
#include "win32_controls.h"

#include <stdexcept>

#include "editor/checkpoint_list_box.h"
#include "text/windows_text.h"

namespace pennaril::win32 {

namespace {

std::vector<std::wstring> wideItems(const std::vector<std::string>& items) {
  std::vector<std::wstring> result;
  for (const std::string& item : items) result.push_back(wideFromUtf8(item));
  return result;
}

}  // namespace

std::vector<std::wstring> comboItems(HWND box) {
  std::vector<std::wstring> items;
  const auto count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The extra character is room for the terminating null that CB_GETLBTEXT writes. A
    // three-character item gets a buffer of four, the message returns 3, and the resize below
    // drops the null.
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

std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // The length reported beforehand may be larger than the text, so the count actually copied
  // decides the final size.
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void setText(HWND window, const std::string& text) {
  const std::wstring wide = wideFromUtf8(text);
  if (textOf(window) != wide) SetWindowTextW(window, wide.c_str());
}

void setEnabled(HWND window, bool enabled) {
  if ((IsWindowEnabled(window) != FALSE) != enabled) EnableWindow(window, enabled ? TRUE : FALSE);
}

void showBox(HWND box, const ComboBoxModel& model) {
  const std::vector<std::wstring> items = wideItems(model.Items);
  if (comboItems(box) != items) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items) {
      SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
  }
  // With nothing selected CB_GETCURSEL returns -1, so an ItemIndex of -1 compares equal; sending
  // -1 clears the selection.
  if (SendMessageW(box, CB_GETCURSEL, 0, 0) != model.ItemIndex) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex), 0);
  }
  // The text comes last because CB_SETCURSEL overwrites the edit field with the chosen item, or
  // empties it for -1.
  setText(box, model.Text);
}

void takeBox(HWND box, ComboBoxModel& model) {
  model.Text = utf8FromWide(textOf(box));
  model.ItemIndex = static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
}

// `shown` must match the list's real entries, since the positions to delete and insert are worked
// out from it alone.
void showList(HWND list, const ListBoxModel& model, std::vector<std::string>& shown) {
  if (model.Items != shown) {
    const EntriesChanged change = changedEntries(shown, model.Items);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // Replacing one entry of four takes two messages, so it is done in place; emptying a list
    // always goes through the reset.
    if (change.removed + change.added > model.Items.size()) {
      SendMessageW(list, LB_RESETCONTENT, 0, 0);
      for (const std::wstring& entry : wideItems(model.Items)) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
      }
    } else {
      for (std::size_t k = 0; k < change.removed; ++k) {
        // The index stays the same because later entries move up after each deletion: removing two
        // from position 3 deletes position 3 twice.
        SendMessageW(list, LB_DELETESTRING, change.first, 0);
      }
      for (std::size_t k = 0; k < change.added; ++k) {
        const std::wstring entry = wideFromUtf8(model.Items[change.first + k]);
        SendMessageW(list, LB_INSERTSTRING, change.first + k,
                     reinterpret_cast<LPARAM>(entry.c_str()));
      }
    }
    shown = model.Items;
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Nothing was drawn while redrawing was off, so the whole list is marked for painting.
    InvalidateRect(list, nullptr, TRUE);
  }
  if (SendMessageW(list, LB_GETCURSEL, 0, 0) != model.ItemIndex) {
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex), 0);
  }
}

// When the name is already registered, the look passed here has no effect.
void registerWindowClass(const wchar_t* name, const WindowClassLook& look, const char* failure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = look.style;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  if (look.programIcon) {
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    // The title bar's small icon from the 16-pixel drawing, not shrunk from a larger one.
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  }
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = look.background;
  windowClass.lpszClassName = name;
  // A class registered before is kept: each window registers on creation.
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error(failure);
  }
}

KeyStroke keyStroke(WPARAM virtualKey) {
  KeyStroke stroke;
  stroke.control = GetKeyState(VK_CONTROL) < 0;
  stroke.shift = GetKeyState(VK_SHIFT) < 0;
  // With Alt held no key is named, which also keeps AltGr, reported as Ctrl with Alt, from passing
  // for a Ctrl command.
  if (GetKeyState(VK_MENU) < 0) return stroke;
  switch (virtualKey) {
    case VK_TAB:
      stroke.key = WindowKey::Tab;
      break;
    case VK_RETURN:
      stroke.key = WindowKey::Enter;
      break;
    // Letter keys have the capital's code whether or not Shift is held.
    case 'Z':
      stroke.key = WindowKey::Z;
      break;
    case 'Y':
      stroke.key = WindowKey::Y;
      break;
    case 'C':
      stroke.key = WindowKey::C;
      break;
    case 'V':
      stroke.key = WindowKey::V;
      break;
    case VK_DELETE:
      stroke.key = WindowKey::Delete;
      break;
    default:
      break;
  }
  return stroke;
}

}  // namespace pennaril::win32
