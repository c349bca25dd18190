/*
 * Opens the mission, passes its editor to the aimStart overload with the chosen route view, and
 * saves.
 */
#include "commands.h"

#include "editor/route_commands.h"
#include "route_options.h"
#include "session.h"

namespace pennaril::cli {

int aimStart(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  aimStart(s.editor, routeViewOption(a, s.editor));
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
