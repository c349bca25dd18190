// The height along the route: a strip under the map that plots the height
// (the axis the plan leaves out) against the distance along the route from
// the Start, each placed entry a point. The distances are those of the 3-D
// legs the table gives, so that the last point lies at the route's total
// length. Its picture is primitives as the map's are, and its hit test is
// here too; the windows only lay the strip out and draw it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/map_picture.h"
#include "editor/route_map_scene.h"

namespace pennaril {

struct ProfilePoint {
  int entry = 0;
  double distance = 0;  // from the Start, along the legs
  double height = 0;
  std::string distanceText;  // as the table writes a length
  std::string heightText;    // as the field shows the value
  bool start = false;
  bool warned = false;  // the entry has a warning, as its table row shows
  bool operator==(const ProfilePoint&) const = default;
};

struct RouteProfile {
  std::vector<ProfilePoint> points;  // the placed entries, in list order
  std::string axis;                  // the height axis's name: "Z" on X–Y
  // The lowest and the highest height as their entries' texts, found by
  // comparing the texts' decimals exactly; the distance to the last point.
  std::string low, high, total;
  double lowValue = 0, highValue = 0, totalValue = 0;
  bool operator==(const RouteProfile&) const = default;
};
RouteProfile routeProfile(const MapScene& scene);

// The strip's height in the windows, in logical pixels.
inline constexpr double kProfileHeight = 130;

// The strip of `width` x `height` pixels whose top edge lies at `top`: the
// plot's frame, the height axis's name with the low and high values at its
// left, 0 and the total length under it, the line through the points (a
// step to a warned entry in the warning colour) and the points, the
// selected one marked. Every primitive is of the group "profile"; each
// point carries data-entry, data-distance and data-height.
MapPicture profilePicture(const RouteProfile& profile, int selected, double width, double height,
                          double top = 0);

// The selected entry's mark and its point as profilePicture draws them,
// for drawing over a strip drawn without a selection; none when the entry
// has no point.
std::vector<MapPrimitive> profileSelection(const RouteProfile& profile, int selected, double width,
                                           double height, double top = 0);

// Where point `k` of the profile lies in that strip.
ViewPoint profilePointAt(const RouteProfile& profile, std::size_t k, double width, double height,
                         double top = 0);

// The entry whose point lies under `at`: the nearest within kMapPickRadius
// pixels, of points equally near the one listed last.
std::optional<int> profileEntryAt(const RouteProfile& profile, double width, double height,
                                  ViewPoint at, double top = 0);

}  // namespace pennaril
