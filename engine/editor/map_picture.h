// The route map as one list of drawing primitives in logical pixels: what
// the map window draws and what the SVG picture holds, decided once here.
// A painter walks the list in order and draws each primitive as it says,
// with its colours and sizes; it decides nothing of its own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/route_map_scene.h"
#include "script/image_calibration.h"
#include "script/route_geometry.h"

namespace pennaril {

// The sizes of the map, in logical pixels.
inline constexpr double kMapMargin = 36;  // around the fitted route
inline constexpr double kMapPointRadius = 6;
inline constexpr double kMapFontSize = 12;  // the height of a line of text

enum class PrimitiveKind { Line, Polyline, Circle, Rectangle, Polygon, Text, Picture };
// Where a text's point lies on its baseline.
enum class TextAnchor { Start, Middle, End };

struct MapPrimitive {
  PrimitiveKind kind = PrimitiveKind::Line;
  // Line: its two ends; Polyline and Polygon: the corners; Circle: the
  // centre; Rectangle: the top left and the bottom right corner; Text: the
  // point on the baseline; Picture: none.
  std::vector<ViewPoint> points;
  double radius = 0;  // a circle's
  std::optional<Colour> stroke;
  double strokeWidth = 0;
  std::optional<Colour> fill;
  std::string text;
  TextAnchor anchor = TextAnchor::Start;
  double fontSize = kMapFontSize;
  // Kept in the SVG for what it says (an entry that is not placed), never drawn.
  bool hidden = false;
  // Picture: the background picture of `pictureWidth` x `pictureHeight`
  // pixels, a pixel (x, y) drawn at (a x + c y + e, b x + d y + f) = matrix
  // {a, b, c, d, e, f}; `opacity` from 0 to 1.
  std::array<double, 6> matrix{};
  int pictureWidth = 0, pictureHeight = 0;
  double opacity = 1;
  // What the SVG documents: the element's class, a group it belongs to with
  // the primitives next to it (the heading, the scale bar), and the data
  // attributes ("data-entry", "data-x", ...) in order.
  std::string cls, group;
  std::vector<std::pair<std::string, std::string>> data;
  // The mission it belongs to, when the picture shows more than one: the
  // attributes of the SVG group ("class", "data-mission", "data-name") that
  // holds it with the primitives next to it that have the same.
  std::vector<std::pair<std::string, std::string>> layer;
};

// The colours the map and the height strip share.
inline constexpr Colour kMapBackground{251, 251, 248};
inline constexpr Colour kMapText{34, 34, 34};
inline constexpr Colour kMapRoute{58, 110, 165};
inline constexpr Colour kMapStart{27, 122, 27};
inline constexpr Colour kMapSelected{255, 140, 0};
inline constexpr Colour kMapWarning{217, 72, 15};

// A text with its point on the baseline, and a line.
MapPrimitive textPrimitive(std::string content, ViewPoint at, TextAnchor anchor, Colour colour,
                           std::string cls);
MapPrimitive linePrimitive(ViewPoint from, ViewPoint to, Colour colour, double width,
                           std::string cls);

struct MapPicture {
  double width = 0, height = 0;
  Colour background;  // under everything
  std::string title;  // the mission's name
  Plan plan = Plan::XY;
  std::vector<MapPrimitive> primitives;
};

// A picture of the world under the route: its size in pixels, and the two
// references it was calibrated by with the plan they were given on; none
// places it over the route's bounds.
struct MapBackground {
  int width = 0, height = 0;
  std::optional<ImageCalibration> calibration;
  Plan plan = Plan::XY;
  double opacity = 0.6;
  // Calibrating anew: a picture calibrated on another plan lies over the
  // route, as a new one does, so that its points can be clicked.
  bool calibrating = false;
};

// The background of the map's settings for a picture of `width` x `height` pixels.
MapBackground mapBackground(const MapSettings& settings, int width, int height);

// Where the picture lies on the plan (pixel to world): by its calibration
// when that was made on `plan`, uncalibrated over the route's bounds;
// nothing when it was calibrated on another plan, and so does not show
// (unless calibrating).
std::optional<ImageCalibration> backgroundPlacement(const MapBackground& background,
                                                    const Route& route, Plan plan);

// What "fit" shows: the route's bounds, with those of the picture when it is calibrated and shows.
PlanBounds fittedBounds(const Route& route, Plan plan,
                        const std::optional<MapBackground>& background);

// The same grown by the placed entries of the scene's other routes, when it has them.
PlanBounds withOtherRoutes(PlanBounds bounds, const MapScene& scene);

// The size of a text as the map estimates it before any font draws it: a
// line of kMapFontSize, 0.6 of that per character.
double textWidth(const std::string& text, double fontSize = kMapFontSize);

// Everything the map shows of `scene` in a view of `width` x `height`
// pixels through `view`: the background picture, the route with a mark for
// its direction on each leg, the heading, the finish, the points (the
// selected one last, on top) with their numbers, the mission's name, the
// notice (a picture that cannot be read, or one calibrated on another plan;
// in lines as wide as the view) and the scale bar. Warned points and legs carry the class
// "warning". The scene's other routes lie under it, faint, each with its mission's name at its
// Start, and each mission's primitives (the current one's too) in a layer of their own; without a
// route of its own, the others are drawn in the route's colour. Numbers, the finish's caption and
// the notice stand beside the route where there is room, not on its points or legs.
MapPicture mapPicture(const MapScene& scene, double width, double height, const ViewTransform& view,
                      const std::optional<MapBackground>& background = std::nullopt,
                      const std::string& notice = std::string());

}  // namespace pennaril
