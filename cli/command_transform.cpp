/*
 * Reads scale, rotation and move from the options, applies them to one mission's route and saves
 * the script.
 */
#include "commands.h"

#include "editor/route_commands.h"
#include "route_options.h"
#include "session.h"
#include "text/shown_text.h"

namespace pennaril::cli {

int transform(const Arguments& a, std::ostream& out) {
  RouteTransform transform;
  transform.scale = decimalOption(a, "scale", a.scale, 1);
  // A scale of 0 would put every point on the Start. The default of 1 passes, so a.scale is set
  // whenever the message uses it.
  if (transform.scale.negative() || transform.scale.isZero()) {
    throw UsageError("--scale \"" + shownText(*a.scale) + "\" must be larger than 0", a.command);
  }
  transform.degrees = decimalOption(a, "rotate", a.rotate, 0);
  transform.move = {decimalOption(a, "dx", a.dx, 0), decimalOption(a, "dy", a.dy, 0),
                    decimalOption(a, "dz", a.dz, 0)};
  Session s;
  s.open(a.files[0], missionIndex(a));
  transformRoute(s.editor, transform, routeViewOption(a, s.editor));
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli
