// Everything a handler asks of the user or of the desktop goes through this
// interface: the window answers with real dialogs, tests with scripted answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/form_model.h"

namespace pennaril {

enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// A dialog of captioned text fields with OK and Cancel.
struct FieldsDialog {
  std::string title;
  std::string prompt;  // a line above the fields; none when empty
  std::vector<std::string> labels;
  std::vector<std::string> texts;  // shown first, then as the user left them
  std::string okCaption, cancelCaption;
};

// What the clipboard holds: its application/json form, when it has one,
// and its plain text.
struct ClipboardData {
  std::optional<std::string> json;
  std::string text;
};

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

  // True when the user pressed OK; `dialog.texts` then hold what was typed.
  // Without dialogs (the command line) nothing is asked.
  virtual bool askFields(FieldsDialog& dialog) {
    (void)dialog;
    return false;
  }
  // Tells that the file just saved is in place but may not be on the disk
  // yet; the save is done. A window shows it after the saved notice.
  virtual void warnAfterSave(const std::string& text) {
    showMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
  }
  // Puts both forms on the clipboard at once.
  virtual void copyToClipboard(const ClipboardData& data) { (void)data; }
  virtual ClipboardData clipboardData() { return {}; }
};

}  // namespace pennaril
