// The user and the desktop, answered by Qt: message boxes, file dialogs,
// dialogs of fields, the clipboard, the beep, the busy cursor and the web browser.
#pragma once

#include <QPointer>
#include <QWidget>

#include "editor/user_interface.h"

namespace pennaril {

class QtUserInterface : public UserInterface {
 public:
  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override;
  std::optional<std::string> chooseFileToOpen(const FileDialogModel& dialog) override;
  std::optional<std::string> chooseFileToSave(const FileDialogModel& dialog) override;
  void beep() override;
  void setBusyCursor(bool busy) override;
  void openWebPage(const std::string& address) override;
  bool askFields(FieldsDialog& dialog) override;
  void copyToClipboard(const ClipboardData& data) override;
  ClipboardData clipboardData() override;

 private:
  QPointer<QWidget> owner_;  // the window the last dialog of fields stood over
};

}  // namespace pennaril
