// A program folder with its settings and languages, a script of ten
// missions, a scripted user who answers every box, and the real window.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "program_folder.h"
#include "window_driver.h"

namespace pennaril::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = folder.file("script.txt");
    writeBytes(script, joinLines(tenMissionScript()));
  }

  TForm1& newForm() {
    form = std::make_unique<TForm1>(user, folder.path(), "Pennaril");
    form->show(SW_SHOWNOACTIVATE);
    pump(*form);
    return *form;
  }

  HWND control(Control which) const { return form->control(which); }

  // Opens the script and picks mission `mission` (0 is the first).
  void openScript(int mission = 0) {
    user.filesToOpen = {script};
    chooseMenu(*form, &FormModel::N2);
    if (mission != 0) pickFromList(*form, Control::ComboBox3, mission);
  }

  ProgramFolder folder;
  ScriptedUser user;
  std::string script;
  std::unique_ptr<TForm1> form;
};

}  // namespace pennaril::test
