// Reading and showing the standard controls' texts and entries, in UTF-8
// as the editor's model holds them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/form_model.h"
#include "editor/window_wiring.h"

namespace pennaril::win32 {

std::wstring textOf(HWND window);

// Changes a control's text only when it differs: the caret and the picture stay.
void setText(HWND window, const std::string& text);

void setEnabled(HWND window, bool enabled);

// A key pressed now, as the window's rules know it (Ctrl and Shift as held).
KeyStroke keyStroke(WPARAM virtualKey);

// The entries of a drop-down box's list and of a list box.
std::vector<std::wstring> comboItems(HWND box);
std::vector<std::wstring> listItems(HWND list);

// A drop-down box: its entries, the selected one and its text.
void showBox(HWND box, const ComboBoxModel& model);
void takeBox(HWND box, ComboBoxModel& model);

// A list box's entries and the selected one. `shown` holds the entries the
// list shows: only the program changes them, so they are not read back, and
// only those that changed are replaced, unless filling the list anew takes
// fewer messages.
void showList(HWND list, const ListBoxModel& model, std::vector<std::string>& shown);

// How a window class of the program looks: its class styles, its background
// (none: the window paints it) and whether it shows the program's icon.
struct WindowClassLook {
  UINT style = 0;
  HBRUSH background = nullptr;
  bool programIcon = false;
};

// Registers the window class `name` once; its windows start with the
// default window procedure until each puts in its own. Raises
// std::runtime_error with `failure` when the class cannot be registered.
void registerWindowClass(const wchar_t* name, const WindowClassLook& look, const char* failure);

}  // namespace pennaril::win32
