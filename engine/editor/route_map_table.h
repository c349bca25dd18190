// The table under the route map: a row per entry of the route.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"

namespace pennaril {

// The table under the map: per entry its caption, X, Y, Z, the angle (for
// Start only) and the length of the leg that ends there; for an entry that
// is not placed, why; and the warnings that name the entry.
struct MapTableRow {
  std::array<std::string, 6> cells;
  std::string problem;
  std::string warnings;  // one per line
};
std::vector<MapTableRow> mapTable(const Editor& editor, const Route& route,
                                  const RouteReport& report);

}  // namespace pennaril
