/*
 * Acts on the map window by sending the drawing and the table the messages that a user's mouse
 * would cause, and reads the table back through list-view messages. Points are client coordinates
 * of the drawing, as pointOnMap gives them. SendMessageW returns once the window has handled the
 * message, and the gestures end with pump(form), so a test can check the outcome on its next line.
 * pressOnMap, moveOnMap and releaseOnMap are one drag in parts and have to be called in that
 * order.
 */
#include "map_driver.h"

#include <commctrl.h>

#include "window_driver.h"

namespace pennaril::test {

void openMap(TForm1& form) {
  pressShortcut(form, form.control(Control::ListBox1), 'M');
}

POINT pointOnMap(TForm3& map, int entry) {
  return map.Map->pointOf(entry).value_or(POINT{-1000, -1000});
}

POINT shifted(POINT point, int dx, int dy) {
  return {point.x + dx, point.y + dy};
}

namespace {

LPARAM at(POINT point) {
  // MAKELPARAM keeps 16 bits of each coordinate, so a point has to lie between -32768 and 32767.
  return MAKELPARAM(point.x, point.y);
}

}  // namespace

void clickMap(TForm1& form, POINT point, WPARAM keys) {
  const HWND view = form.mapWindow().Map->handle();
  SendMessageW(view, WM_MOUSEMOVE, keys, at(point));
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON | keys, at(point));
  SendMessageW(view, WM_LBUTTONUP, keys, at(point));
  pump(form);
}

void doubleClickMap(TForm1& form, POINT point) {
  const HWND view = form.mapWindow().Map->handle();
  SendMessageW(view, WM_MOUSEMOVE, 0, at(point));
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at(point));
  SendMessageW(view, WM_LBUTTONUP, 0, at(point));
  // Windows reports the second press of a double click as WM_LBUTTONDBLCLK in place of
  // WM_LBUTTONDOWN.
  SendMessageW(view, WM_LBUTTONDBLCLK, MK_LBUTTON, at(point));
  SendMessageW(view, WM_LBUTTONUP, 0, at(point));
  pump(form);
}

void dragOnMap(TForm1& form, POINT from, POINT to, bool escape) {
  const HWND view = form.mapWindow().Map->handle();
  SendMessageW(view, WM_MOUSEMOVE, 0, at(from));
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at(from));
  for (int step = 1; step <= 4; ++step) {
    // Multiplying before dividing makes the last step land exactly on `to`: x from 10 to 31 goes
    // 15, 20, 25, 31.
    const POINT between{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4};
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, at(between));
  }
  if (escape) pressKey(view, VK_ESCAPE, 0);
  SendMessageW(view, WM_LBUTTONUP, 0, at(to));
  pump(form);
}

void pressOnMap(TForm1& form, POINT point) {
  const HWND view = form.mapWindow().Map->handle();
  SendMessageW(view, WM_MOUSEMOVE, 0, at(point));
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at(point));
  pump(form);
}

void moveOnMap(TForm1& form, POINT to) {
  SendMessageW(form.mapWindow().Map->handle(), WM_MOUSEMOVE, MK_LBUTTON, at(to));
  pump(form);
}

void releaseOnMap(TForm1& form, POINT point) {
  SendMessageW(form.mapWindow().Map->handle(), WM_LBUTTONUP, 0, at(point));
  pump(form);
}

void turnWheelOnMap(TForm1& form, POINT point, int notches) {
  const HWND view = form.mapWindow().Map->handle();
  POINT screen = point;
  ClientToScreen(view, &screen);  // the wheel's message holds the pointer on the screen
  SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA),
               MAKELPARAM(screen.x, screen.y));
  pump(form);
}

int tableRows(TForm3& map) {
  return static_cast<int>(SendMessageW(map.Table, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring cellOf(TForm3& map, int row, int column) {
  std::wstring text(512, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  // The limit includes the closing null, so at most 511 characters come back.
  item.cchTextMax = static_cast<int>(text.size());
  text.resize(static_cast<std::size_t>(SendMessageW(
      map.Table, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item))));
  return text;
}

int selectedRow(TForm3& map) {
  return static_cast<int>(
      SendMessageW(map.Table, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void clickRow(TForm1& form, int row) {
  const HWND table = form.mapWindow().Table;
  RECT place{};
  // LVM_GETITEMRECT reads from `left` which part of the row is wanted, then overwrites it with the
  // rectangle.
  place.left = LVIR_BOUNDS;
  SendMessageW(table, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place));
  const LPARAM point = MAKELPARAM(place.left + 20, (place.top + place.bottom) / 2);
  SendMessageW(table, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(table, WM_LBUTTONUP, 0, point);
  pump(form);
}

}  // namespace pennaril::test
