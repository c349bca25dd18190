// The script check and the checkpoint list on any bytes: every mission is
// opened and every entry of its list clicked; failures are the editor's own
// errors, and a problem names a line of the file.
#include <cstdint>

#include "editor/checkpoint_selection.h"
#include "editor/open_and_switch.h"
#include "editor/user_interface.h"
#include "fuzz_support.h"
#include "script/script_check.h"
#include "script/script_layout.h"
#include "text/errors.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

class SilentUser : public UserInterface {
 public:
  MessageAnswer showMessage(const std::string&, const std::string&, MessageIcon icon,
                            MessageButtons) override {
    return icon == MessageIcon::Question ? MessageAnswer::No : MessageAnswer::Ok;
  }
  std::optional<std::string> chooseFileToOpen(const FileDialogModel&) override {
    return std::nullopt;
  }
  std::optional<std::string> chooseFileToSave(const FileDialogModel&) override {
    return std::nullopt;
  }
  void beep() override {}
  void setBusyCursor(bool) override {}
  void openWebPage(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchPath("script.txt");
  writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  LineList file;
  try {
    file.loadFromFile(path);
  } catch (const FileOpenError&) {
    return 0;
  }
  for (const ScriptProblem& problem : checkScript(file)) {
    require(problem.line >= 0 && problem.line <= file.count(), "a problem on no line of the file");
    require(!problem.message.empty(), "a problem without a message");
  }
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    SilentUser user;
    Editor editor(user);
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[k]);
    try {
      openScriptFile(editor, path);
    } catch (const EditorError&) {
      continue;
    }
    const int entries = static_cast<int>(editor.Form1.ListBox1.Items.size());
    for (int entry = 0; entry < entries; ++entry) {
      try {
        ListBox1MouseEnter(editor);
        editor.Form1.ListBox1.ItemIndex = entry;
        ListBox1Click(editor);
      } catch (const EditorError&) {
      }
    }
  }
  return 0;
}
