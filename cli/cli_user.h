// The user of the command line: the files come from the arguments, and
// nothing is asked.
#pragma once

#include <stdexcept>
#include <string>

#include "editor/user_interface.h"
#include "standard_streams.h"

namespace pennaril::cli {

class CommandLineUser : public UserInterface {
 public:
  // The file that Save writes to.
  std::string saveTarget;
  // Saved onto a script, a block of no file goes into it (new --into)
  // rather than replacing it whole (new --force).
  bool intoScript = false;

  MessageAnswer showMessage(const std::string& text, const std::string&, MessageIcon icon,
                            MessageButtons buttons) override {
    // -o names the file to write: replacing it is what was asked for.
    if (buttons == MessageButtons::YesNo) return MessageAnswer::Yes;
    // The question whether a new block goes into the script it is saved onto.
    if (buttons == MessageButtons::YesNoCancel && icon == MessageIcon::Warning) {
      return intoScript ? MessageAnswer::Yes : MessageAnswer::No;
    }
    // A warning would stop the window's command: it stops this one too.
    if (icon == MessageIcon::Warning || icon == MessageIcon::Error) throw std::runtime_error(text);
    return icon == MessageIcon::Question ? MessageAnswer::No : MessageAnswer::Ok;
  }
  std::optional<std::string> chooseFileToOpen(const FileDialogModel&) override {
    return std::nullopt;
  }
  std::optional<std::string> chooseFileToSave(const FileDialogModel&) override {
    return saveTarget;
  }
  // The file is saved: the command is done, and standard error tells the rest.
  void warnAfterSave(const std::string& text) override { writeErrorLines("warning: " + text); }
  void beep() override {}
  void setBusyCursor(bool) override {}
  void openWebPage(const std::string&) override {}
};

}  // namespace pennaril::cli
