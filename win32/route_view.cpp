#include "route_view.h"

#include <objidl.h>
#include <windowsx.h>

#include <gdiplus.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "form_design.h"
#include "map_painter.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"PennarilRouteView";
constexpr double kPickRadius = 8;
// A press that moves less than this is a click.
constexpr double kClickSlack = 3;
constexpr double kWheelStep = 1.2;

ViewPoint pointOfMessage(LPARAM lParam) {
  return {static_cast<double>(GET_X_LPARAM(lParam)), static_cast<double>(GET_Y_LPARAM(lParam))};
}

double distance(ViewPoint a, ViewPoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

void registerClass() {
  registerWindowClass(kClassName, {CS_HREDRAW | CS_VREDRAW, nullptr, false},
                      "The map's drawing class cannot be registered.");
}

}  // namespace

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
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
  // The reason of a warned point or leg, under the pointer.
  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltip_ != nullptr) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
  }
}

RouteView::~RouteView() {
  if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void RouteView::redraw() const {
  InvalidateRect(window_, nullptr, FALSE);
}

void RouteView::showScene(MapScene scene) {
  scene_ = std::move(scene);
  redraw();
}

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

std::optional<MapBackground> RouteView::shownBackground() const {
  std::optional<MapBackground> shown = background_;
  if (shown) shown->calibrating = calibrating;
  return shown;
}

ImageCalibration RouteView::backgroundCalibration() const {
  const std::optional<MapBackground> shown = shownBackground();
  if (!shown) return {};
  return backgroundPlacement(*shown, scene_.route, scene_.plan).value_or(ImageCalibration());
}

void RouteView::fit() {
  RECT client{};
  GetClientRect(window_, &client);
  view_ = ViewTransform::fit(fittedBounds(scene_.route, scene_.plan, background_), client.right,
                             client.bottom, kMapMargin);
  fitted_ = true;
  redraw();
}

std::optional<POINT> RouteView::pointOf(int entry) const {
  for (const RouteEntry& e : scene_.route.entries) {
    if (e.entry == entry && e.placed) {
      const ViewPoint p = view_.toView(onPlan(e, scene_.plan));
      return POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
    }
  }
  return std::nullopt;
}

std::optional<int> RouteView::entryUnder(ViewPoint point) const {
  return entryAt(scene_.route.entries, scene_.plan, view_, point, scene_.selected, kPickRadius);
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
    case WM_PAINT: {
      PAINTSTRUCT paintInfo{};
      const HDC dc = BeginPaint(window_, &paintInfo);
      RECT client{};
      GetClientRect(window_, &client);
      // Drawn off screen, then copied in one go.
      const HDC memory = CreateCompatibleDC(dc);
      const HBITMAP bitmap =
          CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
      const HGDIOBJ before = SelectObject(memory, bitmap);
      paint(memory, client.right, client.bottom);
      BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      SelectObject(memory, before);
      DeleteObject(bitmap);
      DeleteDC(memory);
      EndPaint(window_, &paintInfo);
      return 0;
    }
    case WM_SIZE:
      if (fitted_ && !dragging_) fit();
      return 0;
    case WM_LBUTTONDOWN:
      pressed(pointOfMessage(lParam));
      return 0;
    case WM_MOUSEMOVE:
      moved(pointOfMessage(lParam), (wParam & MK_LBUTTON) != 0);
      return 0;
    case WM_LBUTTONUP:
      released(pointOfMessage(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: a drag ends where it is.
      if (dragging_ && reinterpret_cast<HWND>(lParam) != window_) endDrag(false);
      pressing_ = panning_ = false;
      return 0;
    case WM_MOUSEWHEEL: {
      const double steps = GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA);
      if (steps == 0) return 0;
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window_, &at);
      view_.zoomAbout({static_cast<double>(at.x), static_cast<double>(at.y)},
                      std::pow(kWheelStep, steps));
      fitted_ = false;
      redraw();
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && dragging_) {
        cancelDrag();
        return 0;
      }
      if (wParam == 'F' && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
        fit();
        return 0;
      }
      break;
    case WM_MOUSELEAVE:
      if (readoutChanged) readoutChanged(std::string());
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void RouteView::pressed(ViewPoint at) {
  SetFocus(window_);
  SetCapture(window_);
  pressing_ = true;
  pressedAt_ = lastAt_ = at;
  pressedEntry_ = entryUnder(at);
  panning_ = !pressedEntry_;
}

void RouteView::moved(ViewPoint at, bool buttonDown) {
  TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, 0};
  TrackMouseEvent(&leave);
  showReadout(at);
  updateTip(at);
  if (!buttonDown || !pressing_) return;
  if (panning_) {
    view_.pan(at.x - lastAt_.x, at.y - lastAt_.y);
    fitted_ = false;
    redraw();
  } else if (pressedEntry_ && !dragging_ && !calibrating &&
             distance(at, pressedAt_) >= kClickSlack && *pressedEntry_ == scene_.selected &&
             startDrag && startDrag(*pressedEntry_)) {
    dragging_ = true;
  }
  if (dragging_ && dragMoved) dragMoved(scene_.plan, view_.toPlan(at), view_.scale());
  lastAt_ = at;
}

void RouteView::released(ViewPoint at) {
  if (!pressing_) return;
  const bool click = distance(at, pressedAt_) < kClickSlack;
  const bool dragged = dragging_;
  const std::optional<int> entry = pressedEntry_;
  pressing_ = panning_ = dragging_ = false;
  pressedEntry_.reset();
  // The mouse is free before a handler runs: it may show a box.
  if (GetCapture() == window_) ReleaseCapture();
  if (dragged) {
    if (dragFinished) dragFinished();
  } else if (calibrating && click && calibrationClicked) {
    calibrationClicked(view_.toPlan(at), entry);
  } else if (entry && click && entryClicked) {
    entryClicked(*entry);
  }
}

void RouteView::cancelDrag() {
  if (dragging_) endDrag(true);
}

void RouteView::endDrag(bool cancelled) {
  dragging_ = false;
  pressedEntry_.reset();
  if (cancelled && dragCancelled) dragCancelled();
  if (!cancelled && dragFinished) dragFinished();
}

std::string RouteView::warningAt(ViewPoint pointer) const {
  const auto warningOf = [this](int entry) { return scene_.warningsOf(entry); };
  if (const std::optional<int> under = entryUnder(pointer)) return warningOf(*under);
  // A leg: within a few pixels of the line between two consecutive placed points.
  std::optional<ViewPoint> before;
  for (const RouteEntry& e : scene_.route.entries) {
    if (!e.placed) continue;
    const ViewPoint here = view_.toView(onPlan(e, scene_.plan));
    if (before) {
      const double legX = here.x - before->x;
      const double legY = here.y - before->y;
      const double squared = legX * legX + legY * legY;
      const double t =
          squared > 0
              ? std::clamp(
                    ((pointer.x - before->x) * legX + (pointer.y - before->y) * legY) / squared,
                    0.0, 1.0)
              : 0;
      const ViewPoint nearest{before->x + legX * t, before->y + legY * t};
      if (distance(pointer, nearest) <= 4 && !warningOf(e.entry).empty()) return warningOf(e.entry);
    }
    before = here;
  }
  return {};
}

void RouteView::updateTip(ViewPoint pointer) {
  if (tooltip_ == nullptr) return;
  std::wstring text = wideFromUtf8(warningAt(pointer));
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

// The pointer's plan coordinates; over a point, that entry and its three values.
void RouteView::showReadout(ViewPoint pointer) {
  if (!readoutChanged) return;
  static constexpr std::array<const char*, 3> kAxes = {"X", "Y", "Z"};
  const PlanAxes axes = axesOf(scene_.plan);
  const PlanPoint p = view_.toPlan(pointer);
  std::string text = std::string(kAxes[static_cast<std::size_t>(axes.right)]) + " " +
                     coordinateText(p.u, view_.scale()) + "   " +
                     kAxes[static_cast<std::size_t>(axes.up)] + " " +
                     coordinateText(p.v, view_.scale());
  const std::optional<int> under = entryUnder(pointer);
  if (under && static_cast<std::size_t>(*under) < scene_.captions.size()) {
    const RouteEntry& e = scene_.route.entries[static_cast<std::size_t>(*under)];
    text += "   |   " + scene_.captions[static_cast<std::size_t>(*under)] + ": X " + e.values.x +
            "  Y " + e.values.y + "  Z " + e.values.z;
  }
  readoutChanged(text);
}

MapPicture RouteView::picture() const {
  RECT client{};
  GetClientRect(window_, &client);
  return mapPicture(scene_, client.right, client.bottom, view_, shownBackground(), imageProblem_);
}

void RouteView::paint(HDC dc, int width, int height) const {
  Gdiplus::Graphics graphics(dc);
  const HFONT windowFont = createFormFont(dpiOf(window_));
  const HGDIOBJ fontBefore = SelectObject(dc, windowFont);
  paintMapPicture(graphics,
                  mapPicture(scene_, width, height, view_, shownBackground(), imageProblem_),
                  image_.get(), dc, windowFont);
  SelectObject(dc, fontBefore);
  DeleteObject(windowFont);
}

}  // namespace pennaril::win32
