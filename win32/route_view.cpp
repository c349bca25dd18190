/*
 * Wraps two child windows, one for the route's map and one for its height profile, around a window
 * procedure that finds its C++ object in GWLP_USERDATA. In RouteView, mouse, wheel, key and size
 * messages go to `pointer_`, whose answers decide whether to redraw, hold the mouse, or change the
 * readout and tooltip. New scenes and backgrounds are stored and the window invalidated; the next
 * WM_PAINT builds a MapPicture and draws it through a memory bitmap. ProfileView shares that
 * painting path but keeps just a profile and a selection, and reports clicks through
 * `entryClicked`.
 */
#include "route_view.h"

#include <objidl.h>
#include <windowsx.h>

#include <gdiplus.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "form_design.h"
#include "map_painter.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"PennarilRouteView";

// Signed on purpose: while the mouse is captured it can be left of or above the window, and x = -5
// read with LOWORD would become 65531.
ViewPoint pointOfMessage(LPARAM lParam) {
  return {static_cast<double>(GET_X_LPARAM(lParam)), static_cast<double>(GET_Y_LPARAM(lParam))};
}

constexpr wchar_t kProfileClassName[] = L"PennarilProfileView";

void registerClass() {
  // A double click on a leg puts a checkpoint down on it.
  registerWindowClass(kClassName, {CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr, false},
                      "The map's drawing class cannot be registered.");
}

// Answers WM_PAINT: `draw` paints the whole client area into memory, which
// is then copied to the window in one go, without flicker.
void paintOffScreen(HWND window,
                    const std::function<void(HDC memory, int width, int height)>& draw) {
  // BeginPaint also marks the window as painted; without it Windows would keep sending WM_PAINT.
  PAINTSTRUCT paintInfo{};
  const HDC dc = BeginPaint(window, &paintInfo);
  RECT client{};
  GetClientRect(window, &client);
  const HDC memory = CreateCompatibleDC(dc);
  // Made from the window's DC, not from `memory`: a new memory DC holds a monochrome bitmap, and a
  // bitmap compatible with it would have no colours. An empty client area still gets a bitmap of 1
  // by 1.
  const HBITMAP bitmap =
      CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
  const HGDIOBJ before = SelectObject(memory, bitmap);
  draw(memory, client.right, client.bottom);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  // The bitmap has to be out of the DC before it can be deleted.
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(window, &paintInfo);
}

}  // namespace

// GDI+ starts once per process, at the first view. The result is remembered, so after a failure
// each later call throws again without another try. The token is not kept, so GDI+ stays up until
// the process ends.
void startGdiplus() {
  static const bool started = [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  if (!started) throw std::runtime_error("The drawing library cannot be started.");
}

RouteView::RouteView(HWND parent) {
  startGdiplus();
  registerClass();
  window_ = CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                            0, 0, 10, 10, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("The map's drawing cannot be created.");
  // The object goes in before the procedure that looks it up. Messages sent during
  // CreateWindowExW, the first WM_SIZE among them, went to the class's own procedure and never
  // reach handle().
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
  // The reason of a warned point or leg, under the pointer.
  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ != nullptr) {
    TTTOOLINFOW tool{};
    // The size without the structure's last field, which older versions of the common controls
    // accept too; they refuse a tool whose size they don't know.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tooltip watches the mouse by subclassing the window. So the tool is added after
    // GWLP_WNDPROC is set above; the other way round, that call would overwrite the subclass and
    // no tip would appear.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A maximum width also lets the tip break into several lines; 400 is in pixels.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
  }
}

// Does not destroy the window. Clearing the pointer sends later messages to DefWindowProcW in
// procedure(), instead of into a deleted object.
RouteView::~RouteView() {
  if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void RouteView::redraw() const {
  InvalidateRect(window_, nullptr, FALSE);
}

void RouteView::showScene(MapScene scene) {
  scene_ = std::move(scene);
  showReadout();  // the values under a resting pointer as they are now
  updateTip();
  redraw();
}

// A null image clears the background's placement too, so no place of an earlier picture is left
// behind. The placement is worked out from the settings and the image's size in pixels.
void RouteView::showBackground(std::shared_ptr<Gdiplus::Bitmap> image, const MapSettings& settings,
                               const std::string& problem) {
  image_ = std::move(image);
  background_.reset();
  if (image_ != nullptr) {
    background_ = mapBackground(settings, static_cast<int>(image_->GetWidth()),
                                static_cast<int>(image_->GetHeight()));
  }
  imageProblem_ = problem;
  redraw();
}

void RouteView::fit() {
  RECT client{};
  GetClientRect(window_, &client);
  // The size is read afresh, since fit() may be called before a WM_SIZE has reached handle().
  pointer_.resized(client.right, client.bottom);
  pointer_.fit();
  redraw();
}

std::optional<POINT> RouteView::pointOf(int entry) const {
  const std::optional<ViewPoint> p = pointer_.pointOf(entry);
  if (!p) return std::nullopt;
  // Rounded to the nearest pixel, not cut off: 12.6 gives 13.
  return POINT{static_cast<LONG>(std::lround(p->x)), static_cast<LONG>(std::lround(p->y))};
}

LRESULT CALLBACK RouteView::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<RouteView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return view->handle(message, wParam, lParam);
}

LRESULT RouteView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted whole, without flicker
    case WM_PAINT:
      paintOffScreen(window_,
                     [this](HDC memory, int width, int height) { paint(memory, width, height); });
      return 0;
    case WM_SIZE:
      pointer_.resized(LOWORD(lParam), HIWORD(lParam));
      redraw();
      return 0;
    case WM_LBUTTONDOWN:
      pressed(pointOfMessage(lParam), (wParam & MK_CONTROL) != 0, false);
      return 0;
    // Windows sends down, up, double click, up: the first click has already gone through pressed()
    // and released() when this arrives.
    case WM_LBUTTONDBLCLK:
      pressed(pointOfMessage(lParam), false, true);
      return 0;
    case WM_MOUSEMOVE:
      moved(pointOfMessage(lParam), (wParam & MK_LBUTTON) != 0);
      return 0;
    case WM_LBUTTONUP:
      released(pointOfMessage(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: a drag ends where it is.
      if (!releasing_ && reinterpret_cast<HWND>(lParam) != window_) pointer_.lost();
      return 0;
    case WM_MOUSEWHEEL: {
      // Unlike the other mouse messages, the wheel gives screen coordinates. One notch is 120, so
      // -120 becomes -1.0, and a finer wheel's 60 becomes 0.5.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window_, &at);
      if (pointer_.wheel({static_cast<double>(at.x), static_cast<double>(at.y)},
                         GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA))) {
        redraw();
      }
      showReadout();
      return 0;
    }
    case WM_GETDLGCODE:
      // Keeps a dialog-style message loop from taking Escape, Tab, Enter and the arrows before
      // WM_KEYDOWN gets here.
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN: {
      // Copy, Paste and Delete of the selected entry.
      if (commandKey && commandKey(wParam)) return 0;
      // GetKeyState is negative while a key is down, so F counts only without Ctrl and Alt; Ctrl+F
      // becomes Other. A key `pointer_` does not use goes on to DefWindowProcW.
      const MapKey key =
          wParam == VK_ESCAPE ? MapKey::Escape
          : wParam == 'F' && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0
              ? MapKey::F
              : MapKey::Other;
      if (pointer_.key(key)) {
        redraw();
        showReadout();
        return 0;
      }
      break;
    }
    case WM_MOUSELEAVE:
      pointer_.leave();
      showReadout();
      updateTip();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void RouteView::pressed(ViewPoint at, bool control, bool second) {
  // A child window does not get the focus from a click by itself, and without it no keys or wheel
  // turns would arrive.
  SetFocus(window_);
  // The mouse stays free while a handler may show a box.
  const bool held = second ? pointer_.doubleClick(at) : pointer_.press(at, control);
  if (held) SetCapture(window_);
  showReadout();
}

void RouteView::moved(ViewPoint at, bool buttonDown) {
  // The request for WM_MOUSELEAVE is used up once the message is sent, so it is renewed at each
  // move.
  TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, 0};
  TrackMouseEvent(&leave);
  if (pointer_.move(at, buttonDown)) redraw();
  showReadout();
  updateTip();
}

void RouteView::released(ViewPoint at) {
  // The mouse is free before a handler runs: it may show a box.
  releasing_ = true;
  if (GetCapture() == window_) ReleaseCapture();
  releasing_ = false;
  pointer_.release(at);
  showReadout();
}

void RouteView::cancelDrag() {
  pointer_.cancelDrag();
}

std::string RouteView::warningAt(ViewPoint pointer) const {
  return pointer_.warningAt(pointer);
}

// Sends nothing while the text stays the same, as it does through most mouse moves. The tool is
// found again by the `hwnd` and `uId` given in the constructor. An empty text switches the tooltip
// off.
void RouteView::updateTip() {
  if (tooltip_ == nullptr) return;
  std::wstring text = wideFromUtf8(pointer_.tooltip());
  if (text == tipText_) return;
  tipText_ = text;
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(window_);
  tool.lpszText = text.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip_, TTM_ACTIVATE, text.empty() ? FALSE : TRUE, 0);
}

void RouteView::showReadout() {
  std::string text = pointer_.readout();
  if (text == readout_) return;
  // Stored before the callback, so a call back into showReadout() with the same text stops at the
  // test above.
  readout_ = std::move(text);
  if (readoutChanged) readoutChanged(readout_);
}

// The picture for the present client size, composed as paint() does it but without drawing.
MapPicture RouteView::picture() const {
  RECT client{};
  GetClientRect(window_, &client);
  return mapPicture(scene_, client.right, client.bottom, view_, pointer_.shownBackground(),
                    imageProblem_);
}

void RouteView::paint(HDC dc, int width, int height) const {
  Gdiplus::Graphics graphics(dc);
  // Made for each painting, so it follows the window's current DPI. It is deselected before it is
  // deleted, as GDI requires.
  const HFONT windowFont = createFormFont(dpiOf(window_));
  const HGDIOBJ fontBefore = SelectObject(dc, windowFont);
  paintMapPicture(
      graphics, mapPicture(scene_, width, height, view_, pointer_.shownBackground(), imageProblem_),
      image_.get(), dc, windowFont);
  SelectObject(dc, fontBefore);
  DeleteObject(windowFont);
}

ProfileView::ProfileView(HWND parent) {
  startGdiplus();
  // Without CS_DBLCLKS, the second click of a double click comes as another WM_LBUTTONDOWN, so
  // `entryClicked` is called for it as well.
  registerWindowClass(kProfileClassName, {CS_HREDRAW | CS_VREDRAW, nullptr, false},
                      "The profile's drawing class cannot be registered.");
  window_ = CreateWindowExW(WS_EX_CLIENTEDGE, kProfileClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                            10, 10, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("The profile's drawing cannot be created.");
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
}

ProfileView::~ProfileView() {
  if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void ProfileView::showProfile(RouteProfile profile, int selected) {
  if (profile == profile_ && selected == selected_) return;  // nothing to paint anew
  profile_ = std::move(profile);
  selected_ = selected;
  InvalidateRect(window_, nullptr, FALSE);
}

SIZE ProfileView::size() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {client.right, client.bottom};
}

MapPicture ProfileView::picture() const {
  const SIZE client = size();
  return profilePicture(profile_, selected_, client.cx, client.cy);
}

// `k` is the place in the profile, not the entry's number: with entries 2, 5 and 7, entry 5 is
// found at k = 1, and entry 3 gives nothing. The first match counts.
std::optional<POINT> ProfileView::pointOf(int entry) const {
  const SIZE client = size();
  for (std::size_t k = 0; k < profile_.points.size(); ++k) {
    if (profile_.points[k].entry != entry) continue;
    const ViewPoint p = profilePointAt(profile_, k, client.cx, client.cy);
    return POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
  }
  return std::nullopt;
}

LRESULT CALLBACK ProfileView::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<ProfileView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return view->handle(message, wParam, lParam);
}

LRESULT ProfileView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted whole, without flicker
    case WM_PAINT:
      // The sizes handed over are not needed, since picture() reads the same client area itself.
      // `graphics` ends with this lambda, so GDI+ has let go of the memory DC before it is copied.
      paintOffScreen(window_, [this](HDC memory, int, int) {
        Gdiplus::Graphics graphics(memory);
        const HFONT font = createFormFont(dpiOf(window_));
        const HGDIOBJ fontBefore = SelectObject(memory, font);
        paintMapPicture(graphics, picture(), nullptr, memory, font);
        SelectObject(memory, fontBefore);
        DeleteObject(font);
      });
      return 0;
    case WM_SIZE:
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      const SIZE client = size();
      const std::optional<int> entry =
          profileEntryAt(profile_, client.cx, client.cy, pointOfMessage(lParam));
      // A click that meets no entry does nothing, and neither does one while no handler is set.
      if (entry && entryClicked) entryClicked(*entry);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace pennaril::win32
