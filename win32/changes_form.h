// The Show changes window: the lines the engine gives for the current
// block's changes since it was saved, in a list that fills the window. Not
// modal; closing it hides it, and it closes with the main window that owns it.
#pragma once

#include <windows.h>

#include "editor/changes_window.h"

namespace pennaril::win32 {

class TForm4 {
 public:
  explicit TForm4(HWND owner);
  ~TForm4();
  TForm4(const TForm4&) = delete;
  TForm4& operator=(const TForm4&) = delete;

  HWND handle() const { return window_; }
  // The list of lines.
  HWND list() const { return list_; }
  bool visible() const { return IsWindowVisible(window_) != FALSE; }

  // The caption and the lines, in place of those shown.
  void showText(const ChangesText& text);
  // Shows the hidden window below the main window, or brings it to the front.
  void showBeside(HWND mainWindow);
  void close() { ShowWindow(window_, SW_HIDE); }

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void layOut();

  HWND window_ = nullptr;
  HWND list_ = nullptr;
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
};

}  // namespace pennaril::win32
