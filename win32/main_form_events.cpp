// The main window's events: the window's and its controls' messages, and
// the handler of the engine each of them runs.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "about_form.h"
#include "changes_form.h"
#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/open_and_switch.h"
#include "editor/recent_files.h"
#include "editor/route_map_pointer.h"
#include "editor/route_map_settings.h"
#include "editor/route_menu.h"
#include "editor/settings_and_languages.h"
#include "editor/value_entry.h"
#include "editor/window_wiring.h"
#include "main_form.h"
#include "map_form.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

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

}  // namespace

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

// The mission and language boxes act only on an entry picked from the open
// list: on the closed box the arrow and page keys and the wheel, which
// would put another entry's text in it, do nothing.
LRESULT CALLBACK TForm1::boxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR) {
  const bool moves = message == WM_MOUSEWHEEL ||
                     (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN ||
                                                wParam == VK_PRIOR || wParam == VK_NEXT));
  if (moves) {
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    const HWND box = lstrcmpiW(className, WC_EDITW) == 0 ? GetParent(window) : window;
    if (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE) return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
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
      if (controller_.close()) {
        form4_.reset();
        form3_.reset();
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
  if (controller_.showing()) return;
  if (from == nullptr) {
    // A menu command or its shortcut.
    if (id >= kRecentFileCommand) {
      controller_.openRecent(id - kRecentFileCommand);
    } else if (id >= 1) {
      controller_.menuCommand(static_cast<std::size_t>(id - 1));
    }
    return;
  }
  if (notification == BN_CLICKED) {
    if (from == control(Control::Button4)) {
      controller_.showAbout();
      return;
    }
    if (from == control(Control::CheckBox1)) {
      controller_.clickCheckBox();
      return;
    }
    const std::vector<ButtonCommand>& buttons = buttonCommands();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (from == control(buttonControl(buttons[i].button))) {
        controller_.buttonClick(i);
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
      if (languages) controller_.languageDropDown();
      break;
    case CBN_SELENDOK:
      if (modes) {
        controller_.pickMode();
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
    case CBN_KILLFOCUS:
      controller_.leaveBox(controlOf(from));
      break;
    default:
      break;
  }
}

void TForm1::pickFromBox(Control box, int index) {
  if (box == Control::ComboBox3) {
    controller_.pickMission(index);
  } else {
    controller_.pickLanguage(index);
  }
}

LRESULT TForm1::listMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      if (!pointerInList_) {
        pointerInList_ = true;
        TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, list, 0};
        TrackMouseEvent(&leave);
        controller_.pointerEntersList();
      }
      if (GetCapture() != list || (wParam & MK_LBUTTON) == 0 || pressedRow_ < 0) return 0;
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (!draggingEntry_) {
        // A press that moves beyond the system's drag distance drags the entry.
        const int dx = GetSystemMetricsForDpi(SM_CXDRAG, dpi_);
        const int dy = GetSystemMetricsForDpi(SM_CYDRAG, dpi_);
        if (std::abs(at.x - pressedAt_.x) <= dx && std::abs(at.y - pressedAt_.y) <= dy) return 0;
        draggingEntry_ = true;
      }
      // Held above or below the list, the list scrolls a row towards it.
      RECT client{};
      GetClientRect(list, &client);
      const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
      if (at.y < client.top && top > 0) {
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top - 1), 0);
      } else if (at.y >= client.bottom) {
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top + 1), 0);
      }
      showDropRow(list, dropPlace(pressedRow_, dropRowAt(list, lParam),
                                  static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0))));
      SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
      return 0;  // dragging does not move the highlight
    }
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
      pressedAt_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      draggingEntry_ = false;
      ignoreRelease_ = false;
      SetCapture(list);
      return 0;
    case WM_LBUTTONUP: {
      if (ignoreRelease_) {
        ignoreRelease_ = false;
        return 0;
      }
      // The mouse is free before a handler runs: it may show a box.
      releasingDrag_ = true;
      if (GetCapture() == list) ReleaseCapture();
      releasingDrag_ = false;
      const int pressed = pressedRow_;
      pressedRow_ = -1;
      if (draggingEntry_) {
        draggingEntry_ = false;
        const int row = dropRowAt(list, lParam);
        showDropRow(list, -1);
        if (row >= 0) controller_.dragEntry(pressed, row);
        return 0;
      }
      int row = rowAt(list, lParam);
      if (row < 0) row = pressed;
      if (row >= 0) controller_.clickEntry(row);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the drag ends without a move.
      if (draggingEntry_ && !releasingDrag_) cancelEntryDrag(list);
      break;
    case WM_CONTEXTMENU:
      openListMenu(list, lParam);
      return 0;
    case WM_PAINT: {
      const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
      if (wParam == 0) paintDropRow(list);
      return result;
    }
    case WM_KEYDOWN: {
      if (draggingEntry_ && wParam == VK_ESCAPE) {
        cancelEntryDrag(list);
        if (GetCapture() == list) ReleaseCapture();
        return 0;
      }
      // Copy and Paste of entries are the list's keys.
      if (controller_.keyDown(WindowControl::ListBox1, keyStroke(wParam),
                              static_cast<int>(wParam))) {
        return 0;
      }
      // The keys pick the entry they move to; the engine may keep the old one.
      const int row = rowAfterKey(list, wParam);
      if (row < 0) break;
      controller_.clickEntry(row);
      return 0;
    }
    case WM_CHAR:
      return 0;  // typing a caption's first letter selects nothing
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

// The row under a point of the list; past the last row, the count.
int TForm1::dropRowAt(HWND list, LPARAM point) const {
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (count == 0) return -1;
  RECT last{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(count - 1),
               reinterpret_cast<LPARAM>(&last));
  if (GET_Y_LPARAM(point) >= last.bottom) return count;
  const auto found = SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
  return std::clamp(static_cast<int>(LOWORD(found)), 0, count - 1);
}

// The row a drag would move the entry to, framed; none when it would not move.
void TForm1::showDropRow(HWND list, int row) {
  if (row == dropRow_) return;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (const int shown : {dropRow_, row}) {
    if (shown < 0 || count == 0) continue;
    RECT place{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(std::min(shown, count - 1)),
                 reinterpret_cast<LPARAM>(&place));
    InflateRect(&place, 0, scaled(2, dpi_));
    InvalidateRect(list, &place, TRUE);
  }
  dropRow_ = row;
  UpdateWindow(list);
}

void TForm1::paintDropRow(HWND list) const {
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (!draggingEntry_ || dropRow_ < 0 || dropRow_ >= count) return;
  RECT place{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(dropRow_),
               reinterpret_cast<LPARAM>(&place));
  RECT client{};
  GetClientRect(list, &client);
  place.right = client.right;
  const int thickness = std::max(1, scaled(2, dpi_));
  const HDC dc = GetDC(list);
  const HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
  for (int k = 0; k < thickness; ++k) {
    FrameRect(dc, &place, brush);
    InflateRect(&place, -1, -1);
  }
  ReleaseDC(list, dc);
}

void TForm1::cancelEntryDrag(HWND list) {
  draggingEntry_ = false;
  pressedRow_ = -1;
  ignoreRelease_ = true;
  showDropRow(list, -1);
  // The frame is gone: the list paints without it.
  InvalidateRect(list, nullptr, TRUE);
}

// The list's own menu: at the pointer, or from the keyboard below the selected entry.
void TForm1::openListMenu(HWND list, LPARAM at) {
  POINT place{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (at == -1) {
    RECT row{};
    const auto selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                                           reinterpret_cast<LPARAM>(&row)) == LB_ERR) {
      row = {0, 0, 0, 0};
    }
    place = {row.left + scaled(8, dpi_), row.bottom};
    ClientToScreen(list, &place);
  } else {
    // A right click on an entry clicks it first, so that the menu acts on
    // it; a click the engine refuses opens no menu.
    POINT inList = place;
    ScreenToClient(list, &inList);
    const int row = rowAt(list, MAKELPARAM(inList.x, inList.y));
    if (row >= 0 && row != static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0))) {
      SetFocus(list);
      controller_.clickEntry(row);
      if (static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) != row) return;
    }
  }
  // The command comes to the window as a menu's does.
  TrackPopupMenu(listMenu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, place.x, place.y, 0,
                 window_, nullptr);
}

LRESULT TForm1::fieldMessage(std::size_t field, HWND edit, UINT message, WPARAM wParam,
                             LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      controller_.enterValueField();
      return result;
    }
    case WM_KEYDOWN:
      if (controller_.keyDown(valueFieldControl(static_cast<int>(field)), keyStroke(wParam),
                              static_cast<int>(wParam))) {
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
      controller_.typeInField(field, key, start, end - start);
      if (key == 0) return 0;  // a refused character never reaches the field
      return DefSubclassProc(edit, message, key, lParam);
    }
    case WM_KEYUP: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      controller_.keyUpInField(field, static_cast<int>(wParam), false);
      return result;
    }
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
      if (textOf(edit) != before) controller_.fieldEditedByMenu(field);
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

// Text pasted into a field, its points as commas, is taken only when the
// whole field then passes the entry rules.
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
  pasted = wideFromUtf8(insertedValueText(utf8FromWide(pasted)));
  const std::wstring result = textOf(edit).replace(start, end - start, pasted);
  if (controller_.insertIntoField(field, utf8FromWide(result))) {
    const auto caret = static_cast<LPARAM>(start + pasted.size());
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(caret), caret);
  }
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
