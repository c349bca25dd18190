/*
 * Turns user gestures into window messages for the form and its controls. Most gestures are sent
 * straight to the control's window procedure, so its handler has run when the call returns, and a
 * pump then works off what that left in the queue. Shortcuts and menu keys are posted instead,
 * because a message loop has to pick them up. The bare key and text helpers and the clipboard
 * helper do not pump, so a caller who depends on queued work must do so. List coordinates are
 * client coordinates of the list.
 */
#include "window_driver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/window_wiring.h"
#include "text/windows_text.h"

namespace pennaril::test {

// Returns once the queue is empty instead of waiting for more. The null window takes in messages
// for every window of the thread, not just the form.
void pump(TForm1& form) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) break;
    // A message used up as a shortcut must not be dispatched as well, or the focused control would
    // also get the key.
    if (form.translateShortcut(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // The reported length may exceed the real one, so the text is cut to the count actually copied.
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string utf8TextOf(HWND window) {
  return utf8FromWide(textOf(window));
}

void chooseMenu(TForm1& form, MenuItemModel FormModel::*item) {
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].item == item) {
      // Command identifiers are table positions plus one, so the first entry is 1. An item missing
      // from the table sends nothing.
      SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(i + 1, 0), 0);
      pump(form);
      return;
    }
  }
}

void clickButton(TForm1& form, Control button) {
  SendMessageW(form.control(button), BM_CLICK, 0, 0);
  pump(form);
}

namespace {

LPARAM middleOf(const RECT& place) {
  return MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

}  // namespace

void clickEntry(TForm1& form, int row) {
  const HWND list = form.control(Control::ListBox1);
  RECT place{};
  // The rectangle follows the current scroll position, so a row out of sight needs scrollToEntry
  // first.
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place));
  const LPARAM point = middleOf(place);
  SendMessageW(list, WM_MOUSEMOVE, 0, point);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(list, WM_LBUTTONUP, 0, point);
  pump(form);
}

void scrollToEntry(TForm1& form, int row) {
  const HWND list = form.control(Control::ListBox1);
  RECT client{};
  GetClientRect(list, &client);
  const auto rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const int shown = rowHeight > 0 ? client.bottom / rowHeight : 1;
  // Half a page above the row becomes the top: with 10 rows showing, row 12 gives top 7, while row
  // 3 would give -2 and is held at 0.
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, row - shown / 2)), 0);
  pump(form);
}

void pickFromList(TForm1& form, Control box, int index) {
  pickFromList(form, form.control(box), index);
}

void pickFromList(TForm1& form, HWND combo, int index) {
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  pump(form);
  // The open list is a window of its own, so the click must go there and not to the box.
  // GetComboBoxInfo fails unless cbSize is set.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  RECT place{};
  SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&place));
  const LPARAM point = middleOf(place);
  SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, point);
  SendMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(info.hwndList, WM_LBUTTONUP, 0, point);
  pump(form);
}

POINT pointInList(TForm1& form, int row) {
  const HWND list = form.control(Control::ListBox1);
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  RECT place{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row < count ? row : count - 1),
               reinterpret_cast<LPARAM>(&place));
  // In a list of five rows, row 5 gives a point 4 pixels below row 4.
  if (row >= count) return {(place.left + place.right) / 2, place.bottom + 4};
  return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

void dragInList(TForm1& form, int entry, POINT to, bool escape) {
  const HWND list = form.control(Control::ListBox1);
  const POINT from = pointInList(form, entry);
  SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  for (int step = 1; step <= 4; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from y 10 to 50
    // the stops are 20, 30, 40 and 50.
    const POINT between{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4};
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(between.x, between.y));
  }
  // Escape comes while the button is still down, so it reaches the list in the middle of the drag.
  if (escape) pressKey(list, VK_ESCAPE, 0);
  SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  pump(form);
}

namespace {

// Lives on the stack of useListMenu and only borrows the caller's function, so the subclass must
// be gone before that method returns.
struct MenuUse {
  const std::function<UINT(HMENU)>* chosen;
  bool shown = false;
};

// Watches the window for its menu going idle: the menu is open and waits for the user.
LRESULT CALLBACK watchMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
  auto* use = reinterpret_cast<MenuUse*>(data);
  // The idle message can come repeatedly while the menu is open; `shown` lets the choice be made
  // just once.
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !use->shown) {
    use->shown = true;
    const auto menuWindow = reinterpret_cast<HWND>(lParam);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    const UINT id = (*use->chosen)(menu);
    int downs = 0;
    bool found = false;
    for (int k = 0; id != 0 && k < GetMenuItemCount(menu); ++k) {
      // Arrow keys skip separators, so they are not counted. For an item, a separator and a second
      // item, the second takes two presses, the first press selecting the first item.
      if ((GetMenuState(menu, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR) != 0) continue;
      ++downs;
      if (GetMenuItemID(menu, k) == id) {
        found = true;
        break;
      }
    }
    if (found) {
      // Posted, not sent: the menu's own loop reads these keys after this handler returns.
      for (int k = 0; k < downs; ++k) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 1);
      PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 1);
    } else {
      // Also taken when the chosen identifier is not in the menu; otherwise the menu would stay
      // open and block the caller.
      PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 1);
    }
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

bool useListMenu(TForm1& form, int row, const std::function<UINT(HMENU menu)>& chosen) {
  const HWND list = form.control(Control::ListBox1);
  const POINT at = pointInList(form, row);
  MenuUse use{&chosen};
  // Must be in place before the right click, since an open menu runs its own loop inside the send
  // below and only this hook can answer it.
  SetWindowSubclass(form.handle(), watchMenu, 1, reinterpret_cast<DWORD_PTR>(&use));
  SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  RemoveWindowSubclass(form.handle(), watchMenu, 1);
  pump(form);
  return use.shown;
}

// Sent keys bypass TranslateMessage, so the character has to be delivered by hand between press
// and release.
void pressKey(HWND field, WPARAM virtualKey, wchar_t typed) {
  SendMessageW(field, WM_KEYDOWN, virtualKey, 1);
  if (typed != 0) SendMessageW(field, WM_CHAR, typed, 1);
  SendMessageW(field, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

void typeText(HWND field, const std::wstring& text) {
  for (const wchar_t character : text) {
    const SHORT key = VkKeyScanW(character);
    // The low byte is the virtual key; the shift state in the high byte is dropped. A character
    // the keyboard layout lacks goes with key 0 but is still typed.
    pressKey(field, key == -1 ? 0 : static_cast<WPARAM>(key & 0xFF), character);
  }
}

void retype(HWND field, const std::wstring& text) {
  SetFocus(field);
  // Backspace erases to the left, so the caret must first stand at the end. The field has to
  // accept Backspace for the loop to finish.
  pressKey(field, VK_END, 0);
  while (GetWindowTextLengthW(field) > 0) pressKey(field, VK_BACK, L'\b');
  typeText(field, text);
}

void pressShortcut(TForm1& form, HWND target, WPARAM virtualKey, bool shift) {
  BYTE keys[256]{};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  // Posted so that pump offers it to translateShortcut; the modifiers stay down in the thread's
  // key table until that is done.
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
  pump(form);
  keys[VK_CONTROL] = 0;
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  PostMessageW(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
  pump(form);
}

void dropFiles(TForm1& form, const std::wstring& path) {
  // The block the shell hands over: its header, then the wide names, each
  // ended by a null character, and one more null character at the end.
  const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  // GHND zeroes the block, which supplies both closing nulls: a path of 5 characters needs 7 after
  // the header. The receiver of WM_DROPFILES releases the memory.
  const HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), path.c_str(),
              path.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  SendMessageW(form.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  pump(form);
}

void setClipboardText(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  // From here the system owns the memory, so it is not freed. If the clipboard cannot be opened,
  // its old content stays.
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

RECT placeInWindow(TForm1& form, Control control) {
  RECT place{};
  GetWindowRect(form.control(control), &place);
  // A null source means screen coordinates; the rectangle is converted as its two corner points.
  MapWindowPoints(nullptr, form.handle(), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

}  // namespace pennaril::test
