/*
 * Moves one checkpoint to another place in the route and saves the script; entry 0, the Start, is
 * refused.
 */
#include "commands.h"

#include "editor/route_commands.h"
#include "session.h"
#include "text/shown_text.h"

namespace pennaril::cli {

int move(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  const int entry = entryIndex(a, s.editor);
  if (entry == 0) throw UsageError("the Start stays first; give a checkpoint to move", a.command);
  // ListBox1 holds the Start as well, hence the minus one: six items mean five checkpoints and
  // places 1 to 5.
  const int checkpoints = static_cast<int>(s.editor.Form1.ListBox1.Items.size()) - 1;
  const int place = listNumber(*a.to);
  if (place < 1 || place > checkpoints) {
    throw UsageError("no place \"" + shownText(*a.to) + "\": give 1 to " +
                         std::to_string(checkpoints) + ", the checkpoint's number after the move",
                     a.command);
  }
  moveCheckpoint(s.editor, entry, place);
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
