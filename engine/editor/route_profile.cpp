/*
 * Turns the route into a plot of height against distance and answers which point of it lies under
 * the pointer. routeProfile walks the scene's placed entries once, adding up leg lengths and
 * finding the lowest and highest point. The drawing, selection and hit-test functions then work
 * from that profile alone, through plotOf for the plot's rectangle and placeOf for a point within
 * it. They agree on where a point lies only if they are given the same width, height and top.
 */
#include "editor/route_profile.h"

#include <algorithm>
#include <cmath>

#include "editor/map_pointer.h"
#include "script/decimal_value.h"
#include "script/route_checks.h"

namespace pennaril {

namespace {

constexpr double kEdge = 8;      // from the strip's edges
constexpr double kGap = 6;       // between a label and the plot
constexpr double kTextDrop = 4;  // from a text's middle to its baseline
constexpr double kPointRadius = 4;
constexpr double kSelectionRadius = 7;

constexpr Colour kFrame{200, 200, 196};

// Whether height text `a` lies below `b`: by their decimals where both read
// as one, else by their numbers.
bool lower(const ProfilePoint& a, const ProfilePoint& b) {
  const std::optional<Decimal> x = Decimal::read(a.heightText);
  const std::optional<Decimal> y = Decimal::read(b.heightText);
  // Subtracting decimals keeps apart two heights whose difference would be lost in a double.
  if (x && y) return (*x - *y).negative();
  return a.height < b.height;
}

// The plot's rectangle in the strip's pixels; y grows downwards, so top is the smaller of the two.
struct Plot {
  double left, top, right, bottom;
};

// The left edge makes room for the widest label, and the bottom edge for the line of text below.
// In a strip 400 wide with its top at 0 and a widest label of 20, left is 8 + 20 + 6 = 34, right
// 400 - 8 - 8 = 384 and top 12.
Plot plotOf(const RouteProfile& profile, double width, double height, double top) {
  const double labels = std::max(
      {textWidth(profile.low), textWidth(profile.high), textWidth(profile.axis), textWidth("0")});
  Plot plot{kEdge + labels + kGap, top + kEdge + 4, width - kEdge - 8,
            top + height - kEdge - kMapFontSize - 4};
  // A strip too small for its labels would turn the rectangle inside out, so each side is kept at
  // least one pixel long.
  plot.right = std::max(plot.right, plot.left + 1);
  plot.bottom = std::max(plot.bottom, plot.top + 1);
  return plot;
}

// Scales distance and height to the plot. With heights from 10 to 30, a point at 15 lies (15 - 10)
// / 20 = 0.25 of the way up. A route of no length puts its points at the left edge, and a level
// one runs along the middle, so neither case divides by zero.
ViewPoint placeOf(const RouteProfile& profile, const ProfilePoint& p, const Plot& plot) {
  const double along = profile.totalValue > 0 ? p.distance / profile.totalValue : 0;
  const double span = profile.highValue - profile.lowValue;
  const double up = span > 0 ? (p.height - profile.lowValue) / span : 0.5;
  return {plot.left + along * (plot.right - plot.left),
          plot.bottom - up * (plot.bottom - plot.top)};
}

MapPrimitive label(std::string content, ViewPoint at, TextAnchor anchor, std::string cls) {
  return textPrimitive(std::move(content), at, anchor, kMapText, std::move(cls));
}

MapPrimitive selectionRing(const ProfilePoint& p, ViewPoint at) {
  MapPrimitive ring;
  ring.kind = PrimitiveKind::Circle;
  ring.points = {at};
  ring.radius = kSelectionRadius;
  ring.fill = kMapSelected;
  ring.cls = "profile-selection";
  ring.data = {{"data-entry", std::to_string(p.entry)}};
  ring.group = "profile";
  return ring;
}

MapPrimitive profilePoint(const ProfilePoint& p, ViewPoint at) {
  MapPrimitive point;
  point.kind = PrimitiveKind::Circle;
  point.points = {at};
  point.radius = kPointRadius;
  // A warning outranks the Start's own colour, though the class below still names both.
  point.fill = p.warned ? kMapWarning : p.start ? kMapStart : kMapRoute;
  point.stroke = Colour{255, 255, 255};
  point.strokeWidth = 1;
  point.cls =
      std::string("profile-point") + (p.start ? " start" : "") + (p.warned ? " warning" : "");
  point.data = {{"data-entry", std::to_string(p.entry)},
                {"data-distance", p.distanceText},
                {"data-height", p.heightText}};
  point.group = "profile";
  return point;
}

}  // namespace

RouteProfile routeProfile(const MapScene& scene) {
  RouteProfile profile;
  const int axis = axesOf(scene.plan).height;
  profile.axis = std::string(axisName(axis));
  double distance = 0;
  bool first = true;
  for (std::size_t k = 0; k < scene.route.entries.size(); ++k) {
    const RouteEntry& e = scene.route.entries[k];
    // An entry that is not placed gets no point, and a leg stored at its index is not added
    // either.
    if (!e.placed) continue;
    // The legs as the table sums them for its total: the same doubles, in the same order.
    if (!first && k < scene.legs.size() && scene.legs[k]) distance += *scene.legs[k];
    // The first placed entry stays at distance 0 even if a leg is stored at its index. With legs
    // of 5 and 7 to the next two entries, the distances are 0, 5 and 12; a missing leg adds
    // nothing, so two points can share a distance.
    first = false;
    ProfilePoint p;
    p.entry = e.entry;
    p.distance = distance;
    p.distanceText = legText(distance);
    p.height = e.world[static_cast<std::size_t>(axis)];
    p.heightText = axis == 0 ? e.values.x : axis == 1 ? e.values.y : e.values.z;
    p.start = e.start;
    p.warned = !scene.warningsOf(e.entry).empty();
    profile.points.push_back(std::move(p));
  }
  // With no points the search below would return end iterators, which must not be dereferenced.
  // The axis name is already set, and the other texts stay empty.
  if (profile.points.empty()) return profile;
  // Text and number are taken from the same entry, so the labels match the range that placeOf
  // scales by.
  const auto [low, high] = std::minmax_element(profile.points.begin(), profile.points.end(), lower);
  profile.low = low->heightText;
  profile.lowValue = low->height;
  profile.high = high->heightText;
  profile.highValue = high->height;
  profile.total = profile.points.back().distanceText;
  profile.totalValue = profile.points.back().distance;
  return profile;
}

ViewPoint profilePointAt(const RouteProfile& profile, std::size_t k, double width, double height,
                         double top) {
  // An index past the last point makes at() throw std::out_of_range.
  return placeOf(profile, profile.points.at(k), plotOf(profile, width, height, top));
}

MapPicture profilePicture(const RouteProfile& profile, int selected, double width, double height,
                          double top) {
  MapPicture picture;
  picture.width = width;
  picture.height = height;
  picture.background = kMapBackground;
  std::vector<MapPrimitive>& out = picture.primitives;
  const Plot plot = plotOf(profile, width, height, top);

  MapPrimitive frame;
  frame.kind = PrimitiveKind::Rectangle;
  frame.points = {{plot.left, plot.top}, {plot.right, plot.bottom}};
  frame.stroke = kFrame;
  frame.strokeWidth = 1;
  frame.cls = "profile-frame";
  out.push_back(frame);

  // The height axis at the left, its name between its low and high values;
  // the distance under the plot, from 0 to the total.
  const double labelRight = plot.left - kGap;
  out.push_back(label(profile.axis, {labelRight, (plot.top + plot.bottom) / 2 + kTextDrop},
                      TextAnchor::End, "profile-axis"));
  if (!profile.points.empty()) {
    out.push_back(
        label(profile.high, {labelRight, plot.top + kTextDrop}, TextAnchor::End, "profile-high"));
    out.push_back(
        label(profile.low, {labelRight, plot.bottom + kTextDrop}, TextAnchor::End, "profile-low"));
    const double baseline = plot.bottom + kMapFontSize + 2;
    out.push_back(label("0", {plot.left, baseline}, TextAnchor::Start, "profile-from"));
    out.push_back(label(profile.total, {plot.right, baseline}, TextAnchor::End, "profile-total"));
  }

  std::vector<ViewPoint> at;
  for (const ProfilePoint& p : profile.points) at.push_back(placeOf(profile, p, plot));
  // A single point has no line to draw.
  if (at.size() > 1) {
    MapPrimitive line;
    line.kind = PrimitiveKind::Polyline;
    line.points = at;
    line.stroke = kMapRoute;
    line.strokeWidth = 1.5;
    line.cls = "profile-line";
    out.push_back(line);
  }
  // The step to point k starts at point k - 1, so the count begins at 1; a warning on the first
  // point shows in the point's colour alone.
  for (std::size_t k = 1; k < at.size(); ++k) {
    if (!profile.points[k].warned) continue;
    MapPrimitive step = linePrimitive(at[k - 1], at[k], kMapWarning, 2, "profile-step warning");
    step.data = {{"data-entry", std::to_string(profile.points[k].entry)}};
    out.push_back(step);
  }
  for (std::size_t k = 0; k < at.size(); ++k) {
    // The ring goes into the list before its point. Its radius of 7 against 4 leaves a rim around
    // the point when the list is drawn in order.
    if (profile.points[k].entry == selected) out.push_back(selectionRing(profile.points[k], at[k]));
    out.push_back(profilePoint(profile.points[k], at[k]));
  }
  // The frame, labels and lines get their group only here, so this has to follow the last
  // push_back. selectionRing and profilePoint set it themselves because profileSelection returns
  // them without this pass.
  for (MapPrimitive& p : out) p.group = "profile";
  return picture;
}

std::vector<MapPrimitive> profileSelection(const RouteProfile& profile, int selected, double width,
                                           double height, double top) {
  const Plot plot = plotOf(profile, width, height, top);
  for (const ProfilePoint& p : profile.points) {
    if (p.entry != selected) continue;
    const ViewPoint at = placeOf(profile, p, plot);
    return {selectionRing(p, at), profilePoint(p, at)};
  }
  return {};
}

std::optional<int> profileEntryAt(const RouteProfile& profile, double width, double height,
                                  ViewPoint at, double top) {
  const Plot plot = plotOf(profile, width, height, top);
  std::optional<int> nearest;
  // Starting from the pick radius makes the one comparison below serve both as the limit and as
  // the search for the nearest.
  double nearestDistance = kMapPickRadius;
  for (const ProfilePoint& p : profile.points) {
    const ViewPoint here = placeOf(profile, p, plot);
    const double d = std::hypot(here.x - at.x, here.y - at.y);
    // Equality counts, so a point exactly on the radius is hit, and of two points both 3 pixels
    // away the later one wins, which is also the one listed later in the picture.
    if (d <= nearestDistance) {
      nearest = p.entry;
      nearestDistance = d;
    }
  }
  return nearest;
}

}  // namespace pennaril
