// Driving the real Windows main window as a person does, with the messages
// the system sends for it: menu commands, button clicks, the pointer over
// the list and a click on an entry, a pick in a drop-down box's open list,
// keys pressed, typed and let go in a field, files dropped on the window.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string>

#include "form_design.h"
#include "main_form.h"

namespace pennaril::test {

using win32::Control;
using win32::TForm1;

// Handles what is waiting in the queue, as the program's message loop does.
void pump(TForm1& form);

std::wstring textOf(HWND window);
std::string utf8TextOf(HWND window);

// The menu command whose caption the model holds in `item`.
void chooseMenu(TForm1& form, MenuItemModel FormModel::*item);
void clickButton(TForm1& form, Control button);
// The pointer comes over the list and clicks entry `row`.
void clickEntry(TForm1& form, int row);
// The list scrolled so that entry `row` shows in the middle of it, as the
// user scrolls it before clicking an entry out of sight.
void scrollToEntry(TForm1& form, int row);
// Opens a drop-down box's list and clicks entry `index` in it.
void pickFromList(TForm1& form, Control box, int index);
void pickFromList(TForm1& form, HWND box, int index);
// The middle of row `row` of the checkpoint list; for the row after the
// last, a point below the last row.
POINT pointInList(TForm1& form, int row);
// The left button pressed on entry `entry` of the list, moved in steps to
// `to` while held (Escape pressed there when `escape`), and let go.
void dragInList(TForm1& form, int entry, POINT to, bool escape = false);
// The right button clicked on entry `row` of the list. While its menu is
// open `chosen` sees it and says the command to take, by its identifier,
// or 0 to close the menu with Escape; the item is reached with the arrow
// keys and taken with Enter. False when no menu opened.
bool useListMenu(TForm1& form, int row, const std::function<UINT(HMENU menu)>& chosen);
// A key pressed, the character it types (none for 0) and the key let go.
void pressKey(HWND field, WPARAM virtualKey, wchar_t typed);
void typeText(HWND field, const std::wstring& text);
// The user clicks into a field, erases it with Backspace and types `text`.
void retype(HWND field, const std::wstring& text);
// Ctrl (and Shift) held with `virtualKey`, pressed in `target` and passed
// through the program's message loop.
void pressShortcut(TForm1& form, HWND target, WPARAM virtualKey, bool shift = false);
// Files dropped on the window from the file manager.
void dropFiles(TForm1& form, const std::wstring& path);
void setClipboardText(HWND owner, const std::wstring& text);

// The rectangle of a control in the main window's client coordinates.
RECT placeInWindow(TForm1& form, Control control);

}  // namespace pennaril::test
