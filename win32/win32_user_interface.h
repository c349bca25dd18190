// The user and the desktop, answered by Windows: MessageBoxW, the common
// file dialogs, MessageBeep, the wait cursor and ShellExecuteW.
#pragma once

#include <windows.h>

#include "editor/user_interface.h"

namespace pennaril::win32 {

class Win32UserInterface : public UserInterface {
 public:
  // The window that owns the file dialogs and the donation request.
  void setOwner(HWND owner) { owner_ = owner; }

  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override;
  std::optional<std::string> chooseFileToOpen(const FileDialogModel& dialog) override;
  std::optional<std::string> chooseFileToSave(const FileDialogModel& dialog) override;
  void beep() override;
  void setBusyCursor(bool busy) override;
  void openWebPage(const std::string& address) override;
  // Asked in a dialog owned by the active window of the program.
  bool askFields(FieldsDialog& dialog) override;
  // The JSON form as the registered format "application/json" (UTF-8), the
  // text as Unicode text.
  void copyToClipboard(const ClipboardData& data) override;
  ClipboardData clipboardData() override;

 private:
  std::optional<std::string> runFileDialog(const FileDialogModel& dialog, bool save);

  HWND owner_ = nullptr;
  int busyDepth_ = 0;
  HCURSOR cursorBeforeBusy_ = nullptr;
};

// The clipboard format of the JSON form.
UINT jsonClipboardFormat();

// The program's file, and its name from that file, as the title of its boxes.
std::wstring programPath();
std::string programTitle();

// The filter of a file dialog, "description|pattern|...", in the form the
// system takes: the parts separated and the whole ended by a null character.
std::wstring systemFilter(const std::string& filter);

}  // namespace pennaril::win32
