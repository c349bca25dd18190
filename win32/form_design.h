// The main window's controls as designed at 96 dots per inch (kind, parent
// and place within the parent's client area), and the scaling of those
// pixels to the dots per inch of the monitor the window is on.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

#include "editor/form_model.h"
#include "editor/window_wiring.h"

namespace pennaril::win32 {

enum class Control {
  ComboBox2,  // mode box
  ComboBox3,  // mission box
  Button4,    // About
  GroupBox1,  // checkpoint group
  ListBox1,
  Button1,  // Add
  Button2,  // Delete
  CheckBox1,
  Button3,    // Recalculation
  GroupBox2,  // language group
  ComboBox1,  // language box
  GroupBox3,  // checkpoint settings group
  GroupBox4,  // coordinates group
  LabelX,
  LabeledEdit1,
  LabelY,
  LabeledEdit2,
  LabelZ,
  LabeledEdit3,
  GroupBox5,  // turning-angle group
  Edit1,
  Button5,  // Donate
  Label1,   // credit line
  Window,   // the main window itself, as a parent
};

inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::Window);

enum class Kind { DropDown, Button, GroupBox, ListBox, CheckBox, Edit, Label };

struct ControlDesign {
  Control control;
  Kind kind;
  Control parent;
  int left, top, width, height;
  const wchar_t* fixedText;  // a text no language changes, or none
};

inline constexpr int kClientWidth = 840;
inline constexpr int kClientHeight = 312;
inline constexpr int kAboutClientWidth = 193;
inline constexpr int kAboutClientHeight = 168;
// The list a drop-down box opens, below its edit field.
inline constexpr int kDropDownListHeight = 200;

// Every control in the order of creation; a parent comes before its children.
const std::array<ControlDesign, kControlCount>& mainFormDesign();

inline const ControlDesign& designOf(Control control) {
  return mainFormDesign()[static_cast<std::size_t>(control)];
}

// The value fields X, Y, Z and the angle, in the order of the engine's wiring.
inline constexpr std::array<Control, 4> kValueFields = {
    Control::LabeledEdit1, Control::LabeledEdit2, Control::LabeledEdit3, Control::Edit1};

// The push button that shows a button of the model; Donate has no model.
inline Control buttonControl(ButtonModel FormModel::*button) {
  if (button == &FormModel::Button1) return Control::Button1;
  if (button == &FormModel::Button2) return Control::Button2;
  if (button == &FormModel::Button3) return Control::Button3;
  return Control::Button5;
}

// The control that is one of the engine's focusable controls.
inline Control windowControl(WindowControl control) {
  switch (control) {
    case WindowControl::ComboBox2:
      return Control::ComboBox2;
    case WindowControl::ComboBox3:
      return Control::ComboBox3;
    case WindowControl::ListBox1:
      return Control::ListBox1;
    case WindowControl::Button1:
      return Control::Button1;
    case WindowControl::Button2:
      return Control::Button2;
    case WindowControl::CheckBox1:
      return Control::CheckBox1;
    case WindowControl::Button3:
      return Control::Button3;
    case WindowControl::LabeledEdit1:
      return Control::LabeledEdit1;
    case WindowControl::LabeledEdit2:
      return Control::LabeledEdit2;
    case WindowControl::LabeledEdit3:
      return Control::LabeledEdit3;
    case WindowControl::Edit1:
      return Control::Edit1;
    case WindowControl::ComboBox1:
      return Control::ComboBox1;
    case WindowControl::Button4:
      return Control::Button4;
    case WindowControl::Button5:
    case WindowControl::None:
      break;
  }
  return Control::Button5;
}

inline int controlId(Control control) {
  return 100 + static_cast<int>(control);
}

// Design pixels at 96 dots per inch on a monitor of `dpi` dots per inch.
inline int scaled(int pixels, UINT dpi) {
  return MulDiv(pixels, static_cast<int>(dpi), 96);
}

// Tahoma at a height of 11 pixels at 96 dots per inch (8 points).
HFONT createFormFont(UINT dpi);

// The dots per inch of the monitor `window` is on.
UINT dpiOf(HWND window);

// The window's outer size for a client area of the design's size, menu bar
// included when it has one.
SIZE outerSize(HWND window, int clientWidth, int clientHeight, UINT dpi);

// Puts a window in the middle of the work area of its monitor.
void centreOnMonitor(HWND window);

}  // namespace pennaril::win32
