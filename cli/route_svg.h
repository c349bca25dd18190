// A mission's route as a standalone SVG picture, drawn with the geometry
// the map window uses: one circle per list entry carrying its values, the
// route as one polyline in list order, the numbers, the heading arrow and
// the finish.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "script/image_calibration.h"
#include "script/route_geometry.h"

namespace pennaril::cli {

// A picture of the world under the route, placed by its calibration.
struct SvgBackground {
  std::string href;  // a link or a data URI
  int width = 0, height = 0;
  ImageCalibration calibration;
  double opacity = 0.6;
};

struct SvgPicture {
  int width = 800, height = 600;
  Plan plan = Plan::XY;
  HeadingRule heading;
  std::optional<SvgBackground> background;
};

std::string routeSvg(const Route& route, std::string_view missionName, const SvgPicture& picture);

}  // namespace pennaril::cli
