// Driving the route map window as a person does: points clicked and
// dragged with the mouse, rows of the table clicked, and reading the table.
#pragma once

#include <windows.h>

#include <string>

#include "map_form.h"
#include "window_driver.h"

namespace pennaril::test {

using win32::TForm3;

// Ctrl+M pressed in the main window.
void openMap(TForm1& form);

// Where entry `entry` is drawn in the map's drawing; far outside it when it is not.
POINT pointOnMap(TForm3& map, int entry);
POINT shifted(POINT point, int dx, int dy);
// A click of the left button at `at` in the drawing, with the keys held
// that `keys` names (MK_CONTROL).
void clickMap(TForm1& form, POINT at, WPARAM keys = 0);
// A double click of the left button at `at`.
void doubleClickMap(TForm1& form, POINT at);
// The left button pressed at `from`, moved in steps to `to` while held
// (Escape pressed there when `escape`), and let go.
void dragOnMap(TForm1& form, POINT from, POINT to, bool escape = false);
// The same drag a message at a time: the left button pressed at `at`, the
// pointer moved to `to` while it is held, the button let go at `at`.
void pressOnMap(TForm1& form, POINT at);
void moveOnMap(TForm1& form, POINT to);
void releaseOnMap(TForm1& form, POINT at);
// The wheel turned by `notches` (up is positive) with the pointer at `at`.
void turnWheelOnMap(TForm1& form, POINT at, int notches);

int tableRows(TForm3& map);
std::wstring cellOf(TForm3& map, int row, int column);
// The selected row of the table, or -1.
int selectedRow(TForm3& map);
void clickRow(TForm1& form, int row);

}  // namespace pennaril::test
