// A mission's route as a standalone SVG picture, drawn with the geometry
// the map window uses: one circle per list entry carrying its values, the
// route as one polyline in list order, the numbers, the heading arrow and
// the finish.
#pragma once

#include <string>
#include <string_view>

#include "route_geometry.h"

namespace pennaril::cli {

struct SvgPicture {
  int width = 800, height = 600;
  Plan plan = Plan::XY;
  HeadingRule heading;
};

std::string routeSvg(const Route& route, std::string_view missionName, const SvgPicture& picture);

}  // namespace pennaril::cli
