// The script check and the checkpoint list on any bytes: every mission is
// opened and every entry of its list clicked; failures are the editor's own
// errors, and a problem names a line of the file.
#include <cstdint>

#include "editor/checkpoint_selection.h"
#include "editor/open_and_switch.h"
#include "editor/route_map_others.h"
#include "editor/route_map_settings.h"
#include "editor/route_profile.h"
#include "editor/user_interface.h"
#include "fuzz_support.h"
#include "script/script_check.h"
#include "script/script_layout.h"
#include "text/errors.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

// Answers at once in place of a person: No to a question, Ok to other messages, and no file from
// either dialog, so a run never waits for input.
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
  // The same path for every input of this process, so each run overwrites the file of the one
  // before.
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
  // The map's other routes: only of blocks the editor opens too.
  std::vector<bool> drawn(kMissionNames.size(), false);
  // A mission may come up once at most. The marks are kept for the loop below, which holds them
  // against the blocks that fail to open.
  for (const OtherRoute& other : otherRoutes(file, -1)) {
    require(other.mission >= 0 && other.mission < static_cast<int>(drawn.size()) &&
                !drawn[static_cast<std::size_t>(other.mission)],
            "another route of no mission, or twice");
    drawn[static_cast<std::size_t>(other.mission)] = true;
  }
  // Each mission gets an editor of its own, so nothing left by one block can affect the next.
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    SilentUser user;
    Editor editor(user);
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[k]);
    try {
      openScriptFile(editor, path);
    } catch (const EditorError&) {
      // Checked in this direction only: a block that opens need not have been drawn.
      require(!drawn[k], "a route drawn of a block that does not open");
      continue;
    }
    // The height along the route, and a click on each of its points.
    MapSettings settings;
    const RouteProfile profile = routeProfile(mapScene(editor, settings));
    // A lower bound, since the picture may hold more primitives than there are points.
    require(
        profilePicture(profile, 0, 400, kProfileHeight).primitives.size() >= profile.points.size(),
        "a point of the profile not drawn");
    // The position and the click use the width and height of the picture above. The click must hit
    // some entry; which one is not compared.
    for (std::size_t p = 0; p < profile.points.size(); ++p) {
      const ViewPoint at = profilePointAt(profile, p, 400, kProfileHeight);
      require(profileEntryAt(profile, 400, kProfileHeight, at).has_value(),
              "a point of the profile that a click misses");
    }
    const int entries = static_cast<int>(editor.Form1.ListBox1.Items.size());
    for (int entry = 0; entry < entries; ++entry) {
      try {
        // The pointer enters the list before the click, and ItemIndex is set before ListBox1Click,
        // which is handed only the editor and so has to find the chosen entry there. An
        // EditorError ends this entry's click alone and the loop goes on; another kind of
        // exception would leave the function and end the run.
        ListBox1MouseEnter(editor);
        editor.Form1.ListBox1.ItemIndex = entry;
        ListBox1Click(editor);
      } catch (const EditorError&) {
      }
    }
  }
  return 0;
}
