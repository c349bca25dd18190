/*
 * Inserts a checkpoint after the given entry and saves the script; axes not given reach
 * insertCheckpoint as empty optionals.
 */
#include "commands.h"

#include "editor/route_commands.h"
#include "route_options.h"
#include "session.h"
#include "typed_values.h"

namespace pennaril::cli {

int insert(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  const int after = entryIndex(a, s.editor);
  // Checked before the route is touched, so a refused value changes nothing.
  if (a.x) checkTypedValue(a, "x", *a.x);
  if (a.y) checkTypedValue(a, "y", *a.y);
  if (a.z) checkTypedValue(a, "z", *a.z);
  insertCheckpoint(s.editor, after, routeViewOption(a, s.editor), {a.x, a.y, a.z});
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
