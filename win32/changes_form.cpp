/*
 * Shows a caption and a list of text lines in a resizable window that is hidden on close and
 * reused. Filling it and showing it are separate steps: one replaces the whole content, the other
 * places the window under the main one or raises it if it is already visible. The list fills the
 * client area inside a margin and is fitted again on every size or DPI change. The DPI and the
 * font are shared state that both measuring and layout depend on.
 */
#include "changes_form.h"

#include <algorithm>
#include <stdexcept>

#include "form_design.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TForm4";
// Client size and margin in design units, before scaling. The size is only the initial one, as the
// frame can be dragged.
constexpr int kChangesWidth = 460, kChangesHeight = 240, kMargin = 8;

void registerClass() {
  registerWindowClass(kClassName, {0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), false},
                      "The Show changes window's class cannot be registered.");
}

}  // namespace

TForm4::TForm4(HWND owner) {
  registerClass();
  window_ = CreateWindowExW(
      0, kClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME,
      CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("The Show changes window cannot be created.");
  // The list is created before handle() starts receiving messages, because WM_SIZE makes layOut()
  // move it.
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                              LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                          0, 0, 10, 10, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure));
  dpi_ = dpiOf(window_);
  font_ = createFormFont(dpi_);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  const SIZE size = outerSize(window_, kChangesWidth, kChangesHeight, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Needed even though resizing sends WM_SIZE: that message does not come if the size happens to
  // stay the same.
  layOut();
}

TForm4::~TForm4() {
  if (window_ != nullptr && IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

// Clamping at zero keeps a tiny window from giving a negative size: with a margin of 8, a client
// width of 460 leaves 444, while 10 would give -6 and becomes 0.
void TForm4::layOut() {
  RECT client{};
  GetClientRect(window_, &client);
  const int margin = scaled(kMargin, dpi_);
  MoveWindow(list_, margin, margin, std::max<LONG>(0, client.right - 2 * margin),
             std::max<LONG>(0, client.bottom - 2 * margin), TRUE);
}

void TForm4::showText(const ChangesText& text) {
  SetWindowTextW(window_, wideFromUtf8(text.caption).c_str());
  // Drawing is off while the lines are replaced, so the list does not flicker through each
  // insertion.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  // The list scrolls sideways as far as its widest line.
  const HDC dc = GetDC(list_);
  // Measured in the list's own font, or the scroll range would not match the drawn text.
  const HGDIOBJ before = SelectObject(dc, font_);
  LONG widest = 0;
  for (const std::string& line : text.lines) {
    const std::wstring wide = wideFromUtf8(line);
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    widest = std::max(widest, extent.cx);
  }
  SelectObject(dc, before);
  ReleaseDC(list_, dc);
  // Set on every call, so the range also shrinks when the new lines are shorter. With no lines
  // only the small padding remains.
  SendMessageW(list_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + scaled(8, dpi_)), 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on does not repaint what changed meanwhile, so the whole list is
  // invalidated.
  InvalidateRect(list_, nullptr, TRUE);
}

// A visible window keeps the place the user gave it. Only a hidden one is positioned anew.
void TForm4::showBeside(HWND mainWindow) {
  if (visible()) {
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(window_);
    return;
  }
  // Below the main window, kept on its monitor's work area.
  RECT main{}, outer{};
  GetWindowRect(mainWindow, &main);
  GetWindowRect(window_, &outer);
  const LONG width = outer.right - outer.left, height = outer.bottom - outer.top;
  POINT at{main.left, main.bottom + scaled(8, dpi_)};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(mainWindow, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A window larger than the work area thus starts at its left or top edge. For
    // example, with a work area from 0 to 1040, a height of 300 and a wanted top of 908, the
    // window moves up to 740.
    at.x = std::clamp<LONG>(at.x, work.left, std::max(work.left, work.right - width));
    at.y = std::clamp<LONG>(at.y, work.top, std::max(work.top, work.bottom - height));
  }
  // Moved while still hidden, so it does not appear in its old place first.
  SetWindowPos(window_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, SW_SHOW);
}

LRESULT CALLBACK TForm4::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TForm4*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->handle(window, message, wParam, lParam);
}

LRESULT TForm4::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      ShowWindow(window_, SW_HIDE);  // hidden, not destroyed: Show changes shows it again
      return 0;
    case WM_SIZE:
      layOut();
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // The suggested size is taken along with the position, which keeps a size chosen by the user
      // in proportion. The WM_SIZE this may send already finds the new dpi_.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (font_ != nullptr) DeleteObject(font_);
      font_ = createFormFont(dpi_);
      SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
      layOut();
      return 0;
    }
    case WM_DESTROY:
      // Set when the owner's destruction takes this window along, so the destructor does not
      // destroy it twice.
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace pennaril::win32
