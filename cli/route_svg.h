// A mission's route as a standalone SVG picture: the map window's picture
// of it, drawn as SVG elements: one circle per list entry carrying its
// values, the route as one polyline in list order, the numbers, the heading
// arrow and the finish.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/map_picture.h"
#include "editor/route_map_others.h"
#include "script/image_calibration.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"

namespace pennaril::cli {

// A picture of the world under the route, placed by its calibration on the
// plan drawn; without one, over the route's bounds.
struct SvgBackground {
  std::string href;  // a link or a data URI
  int width = 0, height = 0;
  std::optional<ImageCalibration> calibration;
  double opacity = 0.6;
};

struct SvgPicture {
  int width = 800, height = 600;
  Plan plan = Plan::XY;
  HeadingRule heading;
  std::optional<SvgBackground> background;
  // --all: the other missions' routes under the route, the view fitted to them all.
  std::shared_ptr<const OtherRoutes> others;
  int mission = -1;  // the route's mission, its index; -1 for none
  // --profile: the height along the route, a strip of kProfileHeight pixels
  // under the map, its warned entries found with `limits`.
  bool profile = false;
  RouteCheckLimits limits;
};

// The map's picture as SVG; the background picture, if any, links to
// `backgroundHref`. Primitives next to each other of one mission's layer go
// into one <g> with the layer's attributes, and inside it those of one group
// into a <g> of that class.
std::string svgOfPicture(const MapPicture& picture, const std::string& backgroundHref);

std::string routeSvg(const Route& route, std::string_view missionName, const SvgPicture& picture);

}  // namespace pennaril::cli
