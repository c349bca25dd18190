/*
 * Holds the main window's layout as a constant table and provides the font, scaling and placing
 * helpers that the windows use with it. Sizes stay in design pixels until a caller names the dots
 * per inch. outerSize turns a client size into a window size, and centreOnMonitor works from
 * whatever size the window has by then, so sizing comes first.
 */
#include "form_design.h"

namespace pennaril::win32 {

const std::array<ControlDesign, kControlCount>& mainFormDesign() {
  using C = Control;
  using K = Kind;
  // Rows must stand in the order of the Control values, since designOf uses the value as the
  // index. Places add up through the parents: Edit1 lies at 248 + 200 + 24 = 472 across and 35 +
  // 24 + 20 = 79 down in the window.
  static const std::array<ControlDesign, kControlCount> design = {{
      {C::ComboBox2, K::DropDown, C::Window, 8, 8, 145, 21, nullptr},
      {C::ComboBox3, K::DropDown, C::Window, 167, 8, 145, 21, nullptr},
      {C::Button4, K::Button, C::Window, 772, 8, 60, 21, nullptr},
      {C::GroupBox1, K::GroupBox, C::Window, 8, 35, 217, 241, nullptr},
      {C::ListBox1, K::ListBox, C::GroupBox1, 16, 24, 105, 201, nullptr},
      {C::Button1, K::Button, C::GroupBox1, 127, 24, 75, 25, nullptr},
      {C::Button2, K::Button, C::GroupBox1, 127, 55, 75, 25, nullptr},
      {C::CheckBox1, K::CheckBox, C::GroupBox1, 127, 128, 75, 28, nullptr},
      {C::Button3, K::Button, C::GroupBox1, 127, 200, 75, 25, nullptr},
      {C::GroupBox2, K::GroupBox, C::Window, 655, 35, 177, 57, nullptr},
      {C::ComboBox1, K::DropDown, C::GroupBox2, 16, 20, 145, 21, nullptr},
      {C::GroupBox3, K::GroupBox, C::Window, 248, 35, 385, 153, nullptr},
      {C::GroupBox4, K::GroupBox, C::GroupBox3, 16, 24, 169, 113, nullptr},
      // Each field's caption stands on its left, as a labeled edit's does.
      {C::LabelX, K::Label, C::GroupBox4, 8, 20, 14, 21, L"X"},
      {C::LabeledEdit1, K::Edit, C::GroupBox4, 24, 20, 121, 21, nullptr},
      {C::LabelY, K::Label, C::GroupBox4, 8, 47, 14, 21, L"Y"},
      {C::LabeledEdit2, K::Edit, C::GroupBox4, 24, 47, 121, 21, nullptr},
      {C::LabelZ, K::Label, C::GroupBox4, 8, 74, 14, 21, L"Z"},
      {C::LabeledEdit3, K::Edit, C::GroupBox4, 24, 74, 121, 21, nullptr},
      {C::GroupBox5, K::GroupBox, C::GroupBox3, 200, 24, 169, 57, nullptr},
      {C::Edit1, K::Edit, C::GroupBox5, 24, 20, 119, 21, nullptr},
      {C::Button5, K::Button, C::Window, 8, 282, 75, 25, L"Donate"},
      // Sized to its text; its right edge stays where the design puts it.
      {C::Label1, K::Label, C::Window, 684, 291, 148, 13, L"Pennaril by Orvask"},
  }};
  return design;
}

HFONT createFormFont(UINT dpi) {
  // The minus sign asks for the height of the characters rather than of the line cell. At 120 dots
  // per inch, 11 * 120 / 96 = 13.75 is rounded to 14.
  return CreateFontW(-scaled(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

UINT dpiOf(HWND window) {
  const UINT dpi = GetDpiForWindow(window);
  // GetDpiForWindow gives 0 for an invalid window; 96 keeps the scaling from shrinking everything
  // to nothing.
  return dpi == 0 ? 96 : dpi;
}

SIZE outerSize(HWND window, int clientWidth, int clientHeight, UINT dpi) {
  RECT rect{0, 0, scaled(clientWidth, dpi), scaled(clientHeight, dpi)};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  // Allows for a menu bar of one line only; a caller whose bar may wrap has to correct the height
  // afterwards.
  AdjustWindowRectExForDpi(&rect, style, GetMenu(window) != nullptr, exStyle, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void centreOnMonitor(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // Without monitor data the window stays where it is.
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  RECT rect{};
  GetWindowRect(window, &rect);
  const RECT& area = monitor.rcWork;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The area's own origin is added because a second monitor need not start at 0. For an area from
  // 1920 to 3840 and a width of 860, the left edge is 1920 + 530 = 2450.
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace pennaril::win32
