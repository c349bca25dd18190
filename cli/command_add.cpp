/*
 * Adds one checkpoint: the editor's own click handler makes it, then typePoint enters the given
 * coordinates before saving.
 */
#include "commands.h"

#include "editor/checkpoint_commands.h"
#include "session.h"
#include "typed_values.h"

namespace pennaril::cli {

int add(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  Button1Click(s.editor);
  typePoint(a, s, a.x, a.y, a.z);
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
