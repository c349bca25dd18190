// The About window: the program's name and version and the four commands
// with their shortcuts, in the current language. Not modal; closing it
// hides it, and it closes with the main window that owns it.
#pragma once

#include <windows.h>

#include <array>

#include "editor/form_model.h"

namespace pennaril::win32 {

class TForm2 {
 public:
  // `mainForm` is the main window's model, read each time the window is shown.
  TForm2(const FormModel& mainForm, HWND owner);
  ~TForm2();
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  HWND handle() const { return window_; }
  // Label9, Label10, Label11, then Label1 to Label4.
  HWND label(std::size_t index) const { return labels_[index]; }

  // Shows the hidden window with its texts built anew, or brings the
  // visible one to the front.
  void showOrRaise();

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void FormShow();
  void layOut();

  const FormModel& mainForm_;
  HWND window_ = nullptr;
  std::array<HWND, 7> labels_{};
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
};

}  // namespace pennaril::win32
