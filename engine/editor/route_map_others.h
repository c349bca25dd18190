// The other missions' routes, which the route map shows faint under the
// current one when it shows all routes: read from the file's lines, each
// block cut out as the current one is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "script/route_geometry.h"
#include "text/line_list.h"

namespace pennaril {

struct OtherRoute {
  int mission = 0;  // its index in the mission box
  std::string name;
  Route route;
};
using OtherRoutes = std::vector<OtherRoute>;

// The route of every mission of `file` but the one at index `except` (-1
// for none), in the order of the mission box; a mission whose block is
// missing, cannot be cut out, is too short to hold a Start record or whose
// values cannot be read is left out, as the editor refuses to list it.
OtherRoutes otherRoutes(const LineList& file, int except);

// The editor's other routes, worked out again only when the file was
// opened or saved, or another mission is shown: not on every key.
class OtherRoutesKeeper {
 public:
  std::shared_ptr<const OtherRoutes> of(const Editor& editor);

 private:
  std::shared_ptr<const OtherRoutes> routes_;
  unsigned long long fileChanges_ = 0;
  int fileLines_ = -1;
  std::string filePath_, missionLabel_;
};

}  // namespace pennaril
