// A window shows what a handler has already done before it asks the user
// anything: the selection put back, a value written, Delete switched off.
// This wraps the window's user interface and brings the window up to date
// (a callback that copies the model to the controls) before every box and
// dialog, so that the user answers while looking at the state in question.
#pragma once

#include <functional>
#include <utility>

#include "editor/user_interface.h"

namespace pennaril {

class ShowingUserInterface : public UserInterface {
 public:
  ShowingUserInterface(UserInterface& inner, std::function<void()> showState)
      : inner_(inner), showState_(std::move(showState)) {}

  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    show();
    return inner_.showMessage(text, caption, icon, buttons);
  }
  std::optional<std::string> chooseFileToOpen(const FileDialogModel& dialog) override {
    show();
    return inner_.chooseFileToOpen(dialog);
  }
  std::optional<std::string> chooseFileToSave(const FileDialogModel& dialog) override {
    show();
    return inner_.chooseFileToSave(dialog);
  }
  void beep() override { inner_.beep(); }
  void setBusyCursor(bool busy) override { inner_.setBusyCursor(busy); }
  void openWebPage(const std::string& address) override { inner_.openWebPage(address); }
  bool askFields(FieldsDialog& dialog) override {
    show();
    return inner_.askFields(dialog);
  }
  void warnAfterSave(const std::string& text) override {
    show();
    inner_.warnAfterSave(text);
  }
  void copyToClipboard(const ClipboardData& data) override { inner_.copyToClipboard(data); }
  ClipboardData clipboardData() override { return inner_.clipboardData(); }

 private:
  void show() {
    if (showState_) showState_();
  }

  UserInterface& inner_;
  std::function<void()> showState_;
};

}  // namespace pennaril
