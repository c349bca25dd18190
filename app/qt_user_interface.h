// The user and the desktop, answered by Qt: message boxes, file dialogs,
// the beep, the busy cursor and the web browser.
#pragma once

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
};

}  // namespace pennaril
