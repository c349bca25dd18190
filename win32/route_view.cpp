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
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"PennarilRouteView";
constexpr double kPointRadius = 6;
constexpr double kHeadingLength = 36;

const Gdiplus::Color kBackground(255, 251, 251, 248);
const Gdiplus::Color kText(255, 0, 0, 0);
const Gdiplus::Color kRouteColour(255, 58, 110, 165);
const Gdiplus::Color kStartColour(255, 27, 122, 27);
const Gdiplus::Color kFinishColour(255, 176, 0, 0);
const Gdiplus::Color kSelectedColour(255, 255, 140, 0);
const Gdiplus::Color kWarningColour(255, 217, 72, 15);
const Gdiplus::Color kOutline(255, 51, 51, 51);

Gdiplus::PointF toGdi(ViewPoint p) {
  return {static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y)};
}

ViewPoint pointOfMessage(LPARAM lParam) {
  return {static_cast<double>(GET_X_LPARAM(lParam)), static_cast<double>(GET_Y_LPARAM(lParam))};
}

double distance(ViewPoint a, ViewPoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// A filled arrowhead at `tip`, pointing along the unit vector (dx, dy).
void drawArrowhead(Gdiplus::Graphics& graphics, const Gdiplus::Color& colour, ViewPoint tip,
                   double dx, double dy, double size) {
  const ViewPoint back{tip.x - dx * size, tip.y - dy * size};
  const double sideX = -dy * size * 0.6;
  const double sideY = dx * size * 0.6;
  const Gdiplus::PointF corners[] = {toGdi(tip), toGdi({back.x + sideX, back.y + sideY}),
                                     toGdi({back.x - sideX, back.y - sideY})};
  Gdiplus::SolidBrush brush(colour);
  graphics.FillPolygon(&brush, corners, 3);
}

void drawText(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const Gdiplus::Color& colour,
              const std::string& text, ViewPoint at) {
  const std::wstring wide = wideFromUtf8(text);
  Gdiplus::SolidBrush brush(colour);
  graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, toGdi(at), &brush);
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
  MapPointerHandlers& handlers = pointer_.handlers;
  handlers.select = [this](int entry) {
    if (entryClicked) entryClicked(entry);
  };
  handlers.startDrag = [this](int entry) { return startDrag && startDrag(entry); };
  handlers.dragTo = [this](Plan plan, PlanPoint point, double scale) {
    if (dragMoved) dragMoved(plan, point, scale);
  };
  handlers.finishDrag = [this] {
    if (dragFinished) dragFinished();
  };
  handlers.cancelDrag = [this] {
    if (dragCancelled) dragCancelled();
  };
  handlers.calibrationClick = [this](PlanPoint point, std::optional<int> entry) {
    if (calibrationClicked) calibrationClicked(point, entry);
  };
}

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

void RouteView::showBackground(std::shared_ptr<Gdiplus::Bitmap> image,
                               const ImageCalibration& calibration, int opacity,
                               const std::string& problem) {
  image_ = std::move(image);
  calibration_ = calibration;
  opacity_ = opacity;
  imageProblem_ = problem;
  redraw();
}

void RouteView::fit() {
  RECT client{};
  GetClientRect(window_, &client);
  pointer_.resized(client.right, client.bottom);
  pointer_.fit();
  redraw();
}

std::optional<POINT> RouteView::pointOf(int entry) const {
  const std::optional<ViewPoint> p = pointer_.pointOf(entry);
  if (!p) return std::nullopt;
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
      pointer_.resized(LOWORD(lParam), HIWORD(lParam));
      redraw();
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
      if (!releasing_ && reinterpret_cast<HWND>(lParam) != window_) pointer_.lost();
      return 0;
    case WM_MOUSEWHEEL: {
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
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN: {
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

void RouteView::pressed(ViewPoint at) {
  SetFocus(window_);
  // The mouse stays free while a handler may show a box.
  if (pointer_.press(at)) SetCapture(window_);
  showReadout();
}

void RouteView::moved(ViewPoint at, bool buttonDown) {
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
  readout_ = std::move(text);
  if (readoutChanged) readoutChanged(readout_);
}

void RouteView::paint(HDC dc, int width, int height) const {
  Gdiplus::Graphics graphics(dc);
  graphics.Clear(kBackground);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
  const HFONT windowFont = createFormFont(dpiOf(window_));
  const HGDIOBJ fontBefore = SelectObject(dc, windowFont);
  const Gdiplus::Font font(dc, windowFont);

  // The picture of the world: pixel to world by its calibration, world to view by the map's.
  if (image_ != nullptr) {
    const double scale = view_.scale();
    const ViewPoint origin = view_.toView({calibration_.offsetX(), calibration_.offsetY()});
    const Gdiplus::Matrix placement(static_cast<Gdiplus::REAL>(calibration_.scaleX() * scale), 0, 0,
                                    static_cast<Gdiplus::REAL>(-calibration_.scaleY() * scale),
                                    static_cast<Gdiplus::REAL>(origin.x),
                                    static_cast<Gdiplus::REAL>(origin.y));
    graphics.SetTransform(&placement);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    Gdiplus::ColorMatrix fade = {{{1, 0, 0, 0, 0},
                                  {0, 1, 0, 0, 0},
                                  {0, 0, 1, 0, 0},
                                  {0, 0, 0, static_cast<Gdiplus::REAL>(opacity_ / 100.0), 0},
                                  {0, 0, 0, 0, 1}}};
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&fade);
    const auto imageWidth = static_cast<INT>(image_->GetWidth());
    const auto imageHeight = static_cast<INT>(image_->GetHeight());
    graphics.DrawImage(image_.get(), Gdiplus::Rect(0, 0, imageWidth, imageHeight), 0, 0, imageWidth,
                       imageHeight, Gdiplus::UnitPixel, &attributes);
    graphics.ResetTransform();
  }

  const HeightRange heights = heightRange(scene_.route.entries, scene_.plan);
  std::vector<const RouteEntry*> placed;
  for (const RouteEntry& e : scene_.route.entries) {
    if (e.placed) placed.push_back(&e);
  }
  const auto at = [this](const RouteEntry& e) { return view_.toView(onPlan(e, scene_.plan)); };
  const auto warned = [this](const RouteEntry& e) { return !scene_.warningsOf(e.entry).empty(); };

  // The route in list order, with a mark on each leg for the direction; a
  // leg whose end is warned about in the warning colour.
  for (std::size_t k = 1; k < placed.size(); ++k) {
    const ViewPoint from = at(*placed[k - 1]);
    const ViewPoint to = at(*placed[k]);
    const Gdiplus::Color colour = warned(*placed[k]) ? kWarningColour : kRouteColour;
    Gdiplus::Pen pen(colour, 2);
    graphics.DrawLine(&pen, toGdi(from), toGdi(to));
    const double length = distance(from, to);
    if (length < 4 * kPointRadius) continue;
    const double dx = (to.x - from.x) / length;
    const double dy = (to.y - from.y) / length;
    const ViewPoint middle{(from.x + to.x) / 2 + dx * 3, (from.y + to.y) / 2 + dy * 3};
    drawArrowhead(graphics, colour, middle, dx, dy, 7);
  }

  // The heading from the Start point.
  if (!scene_.route.entries.empty() && scene_.route.entries.front().placed &&
      scene_.route.angleDegrees) {
    const PlanPoint d = headingDirection(*scene_.route.angleDegrees, scene_.heading);
    const ViewPoint from = at(scene_.route.entries.front());
    const ViewPoint to{from.x + d.u * kHeadingLength, from.y - d.v * kHeadingLength};
    Gdiplus::Pen pen(kStartColour, 2);
    graphics.DrawLine(&pen, toGdi(from), toGdi(to));
    drawArrowhead(graphics, kStartColour, {to.x + d.u * 8, to.y - d.v * 8}, d.u, -d.v, 9);
  }

  // The finish: the last checkpoint on the map.
  int finishEntry = -1;
  for (auto e = placed.rbegin(); e != placed.rend(); ++e) {
    if ((*e)->start) continue;
    finishEntry = (*e)->entry;
    const ViewPoint p = at(**e);
    Gdiplus::Pen pen(kFinishColour, 2);
    graphics.DrawRectangle(&pen, static_cast<Gdiplus::REAL>(p.x - 12),
                           static_cast<Gdiplus::REAL>(p.y - 12), 24.0F, 24.0F);
    drawText(graphics, font, kFinishColour, scene_.finish, {p.x - 12, p.y + 14});
    break;
  }

  // The points, the selected one last so that it lies on top.
  const auto drawPoint = [&](const RouteEntry& e) {
    const ViewPoint p = at(e);
    const bool selected = e.entry == scene_.selected;
    if (selected) {
      Gdiplus::SolidBrush ring(kSelectedColour);
      const double r = kPointRadius + 5;
      graphics.FillEllipse(&ring, static_cast<Gdiplus::REAL>(p.x - r),
                           static_cast<Gdiplus::REAL>(p.y - r), static_cast<Gdiplus::REAL>(2 * r),
                           static_cast<Gdiplus::REAL>(2 * r));
    }
    const Colour shade = heightShade(e, scene_.plan, heights);
    Gdiplus::SolidBrush fill(Gdiplus::Color(255, static_cast<BYTE>(shade.red),
                                            static_cast<BYTE>(shade.green),
                                            static_cast<BYTE>(shade.blue)));
    const Gdiplus::Color outline = warned(e) ? kWarningColour : e.start ? kStartColour : kOutline;
    Gdiplus::Pen pen(outline, e.start || warned(e) ? 3.0F : 1.5F);
    const auto left = static_cast<Gdiplus::REAL>(p.x - kPointRadius);
    const auto top = static_cast<Gdiplus::REAL>(p.y - kPointRadius);
    const auto size = static_cast<Gdiplus::REAL>(2 * kPointRadius);
    graphics.FillEllipse(&fill, left, top, size, size);
    graphics.DrawEllipse(&pen, left, top, size, size);
    if (!e.start) {
      // Beside the point, and outside the finish square.
      const double away = e.entry == finishEntry ? 14 : kPointRadius + 2;
      drawText(graphics, font, kText, e.number, {p.x + away, p.y - away - 12});
    }
  };
  const RouteEntry* selected = nullptr;
  for (const RouteEntry* e : placed) {
    if (e->entry == scene_.selected) {
      selected = e;
    } else {
      drawPoint(*e);
    }
  }
  if (selected != nullptr) drawPoint(*selected);

  // The mission's name, a missing picture, and a scale bar in the lower left corner.
  drawText(graphics, font, kText, scene_.missionName, {8, 6});
  if (!imageProblem_.empty()) {
    const std::wstring wide = wideFromUtf8(imageProblem_);
    Gdiplus::SolidBrush brush(kWarningColour);
    const Gdiplus::RectF box(8, 24, static_cast<Gdiplus::REAL>(std::max(20, width - 16)), 40);
    graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, box, nullptr, &brush);
  }
  if (!placed.empty()) {
    const double bar = scaleBarLength(view_.scale(), width / 4.0);
    const double y = height - 12;
    Gdiplus::Pen pen(kText, 2);
    graphics.DrawLine(&pen, toGdi({10, y}), toGdi({10 + bar * view_.scale(), y}));
    drawText(graphics, font, kText, lengthText(bar), {10, y - 20});
  }
  SelectObject(dc, fontBefore);
  DeleteObject(windowFont);
}

}  // namespace pennaril::win32
