/*
 * Deletes one checkpoint through Button2Click, the window's handler; the selection and CheckBox1
 * are set beforehand, since the call passes neither of them.
 */
#include "commands.h"

#include "editor/checkpoint_commands.h"
#include "session.h"

namespace pennaril::cli {

int remove(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  const int entry = entryIndex(a, s.editor);
  if (entry == 0) throw UsageError("the Start record cannot be deleted", a.command);
  s.select(entry);
  s.editor.Form1.CheckBox1.Checked = a.renumber;
  Button2Click(s.editor);
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
