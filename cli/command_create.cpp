/*
 * Sets the mission in the editor's form, has N1Click make its block and saves the result, after
 * refusing an existing output unless --force is given.
 */
#include "commands.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/new_block.h"
#include "script/script_layout.h"
#include "session.h"
#include "text/errors.h"

namespace pennaril::cli {

namespace {

namespace fs = std::filesystem;

}  // namespace

int create(const Arguments& a, std::ostream& out) {
  std::error_code unknown;
  // symlink_status does not follow links, so a dangling link counts as existing too.
  if (!a.force && *a.output != "-" && fs::exists(fs::symlink_status(*a.output, unknown))) {
    throw EditorError("\"" + *a.output + "\" exists already; give --force to replace it");
  }
  Session s;
  s.editor.Form1.ComboBox3.Text =
      std::string(kMissionNames[static_cast<std::size_t>(missionIndex(a))]);
  N1Click(s.editor);
  s.save(*a.output, out);
  return 0;
}

}  // namespace pennaril::cli
