// What the route map window shows of the block being edited.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/route_map_others.h"
#include "editor/route_map_settings.h"
#include "editor/route_map_table.h"
#include "script/route_geometry.h"

namespace pennaril {

// The entries of the checkpoint list with the values their records hold
// now, as selecting them would show them; an entry of a second Start marker
// stands for no record and is not placed.
Route routeOfEditor(const Editor& editor);

// What a map window shows of the block being edited: the route on its plan
// with the heading rule, the selected entry, the list's captions, the
// mission's name, the finish's caption, a table row per entry and the total
// length ("Total 1096,42"; empty without a route), each leg's length, and
// the other missions' routes when the map shows all routes.
struct MapScene {
  Route route;
  int mission = -1;  // the index of the mission shown; -1 for none
  Plan plan = Plan::XY;
  HeadingRule heading;
  int selected = -1;
  std::vector<std::string> captions;
  std::string missionName, finish, total;
  // Said instead of a background calibrated on another plan; "%s" stands for that plan.
  std::string otherPlanNotice;
  std::vector<MapTableRow> rows;
  // Per entry, the 3-D length of the leg that ends there (see RouteReport::legs).
  std::vector<std::optional<double>> legs;
  // The other missions' routes, drawn faint under this one; none when the
  // map shows this route alone.
  std::shared_ptr<const OtherRoutes> others;

  // The warnings that name entry `entry`, one per line; empty when none.
  const std::string& warningsOf(int entry) const;
};
// With `others` and the settings' all-routes switch on, the other routes
// come from it; with the switch off nothing of them is worked out.
MapScene mapScene(const Editor& editor, const MapSettings& settings,
                  OtherRoutesKeeper* others = nullptr);

}  // namespace pennaril
