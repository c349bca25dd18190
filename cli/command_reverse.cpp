/*
 * Opens one mission, reverses its checkpoints while the Start stays, and saves the script.
 */
#include "commands.h"

#include "editor/route_commands.h"
#include "session.h"

namespace pennaril::cli {

int reverse(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  reverseRoute(s.editor);
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
