// Everything a handler asks of the user or of the desktop goes through this
// interface: the window answers with real dialogs, tests with scripted answers.
#pragma once

#include <optional>
#include <string>

#include "editor/form_model.h"

namespace pennaril {

enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  virtual MessageAnswer showMessage(const std::string& text, const std::string& caption,
                                    MessageIcon icon, MessageButtons buttons) = 0;
  // The chosen file's full path, or nothing when the user cancels. The
  // dialog's filter, title, default extension and last file name are given.
  virtual std::optional<std::string> chooseFileToOpen(const FileDialogModel& dialog) = 0;
  virtual std::optional<std::string> chooseFileToSave(const FileDialogModel& dialog) = 0;
  virtual void beep() = 0;
  virtual void setBusyCursor(bool busy) = 0;
  virtual void openWebPage(const std::string& address) = 0;
};

}  // namespace pennaril
