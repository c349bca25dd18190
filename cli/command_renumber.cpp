/*
 * Renumbers one mission's checkpoint records through Button3Click, with CheckBox1 cleared
 * beforehand, and saves the script.
 */
#include "commands.h"

#include "editor/checkpoint_commands.h"
#include "session.h"

namespace pennaril::cli {

int renumber(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  s.editor.Form1.CheckBox1.Checked = false;
  Button3Click(s.editor);
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
