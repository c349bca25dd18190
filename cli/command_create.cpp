/*
 * Carries out the command that makes a new mission block and writes it to OUT. checkOutput first
 * settles whether OUT may be written, given --force and --into; only then does create set up a
 * Session, choose the mission, run the editor's N1Click and save.
 */
#include "commands.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/new_block.h"
#include "editor/saving_into_script.h"
#include "script/script_layout.h"
#include "session.h"
#include "text/errors.h"
#include "text/file_path.h"

namespace pennaril::cli {

namespace {

namespace fs = std::filesystem;

// What may be written to OUT: a file that is there is replaced only with
// --force, and a script gets the block into it only with --into.
void checkOutput(const Arguments& a) {
  // checkComplete has made sure that `new` comes with an output.
  const std::string& out = *a.output;
  if (a.into && a.force) throw UsageError("give --into or --force, not both", a.command);
  if (a.into && out == "-") {
    throw UsageError("--into needs a script to put the block into, not standard output", a.command);
  }
  std::error_code unknown;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // existing. The error_code form keeps a failed lookup from throwing.
  const bool exists = out != "-" && fs::exists(fs::symlink_status(pathFromUtf8(out), unknown));
  if (a.into) {
    if (!exists) {
      throw EditorError("\"" + out +
                        "\" does not exist; --into puts the new block into a script already there");
    }
    if (!fileHoldsScript(out)) {
      throw EditorError("\"" + out +
                        "\" holds no script to put the new block into; give --force to "
                        "replace it");
    }
    return;
  }
  // From here on --into is not given; the message offers it only when OUT holds a script.
  if (!exists || a.force) return;
  if (fileHoldsScript(out)) {
    throw EditorError("\"" + out +
                      "\" exists already; give --force to replace it, or --into to put the new "
                      "block into the script in its mission's place");
  }
  throw EditorError("\"" + out + "\" exists already; give --force to replace it");
}

}  // namespace

int create(const Arguments& a, std::ostream& out) {
  checkOutput(a);
  Session s;
  // Set before the save, because the user object answers the save's question from it.
  s.user.intoScript = a.into;
  s.editor.Form1.ComboBox3.Text =
      std::string(kMissionNames[static_cast<std::size_t>(missionIndex(a))]);
  N1Click(s.editor);
  s.save(*a.output, out);
  return 0;
}

}  // namespace pennaril::cli
