// The route of a mission as a picture: its entries placed on a plan (two of
// the three world axes), the start heading, and the transform between world
// and view that the map window and the SVG picture share.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/checkpoint_values.h"

namespace pennaril {

// One entry of the checkpoint list on the route, in list order.
struct RouteEntry {
  int entry = 0;       // its list position, 0 for Start
  std::string number;  // the number its caption shows; empty for Start
  bool start = false;
  PointValues values;  // the texts as the fields show them
  // The values read as numbers (X, Y, Z); an entry is placed only when all
  // three are numbers, none too large.
  std::array<double, 3> world{};
  bool placed = false;
  // Why an entry is not placed: the first axis ("X", "Y", "Z") whose value
  // is no number, or that it stands for no record, or "too large".
  std::string problem;
  bool noRecord = false;
  // Not placed because a value, or the leg to it, is larger than kLargestNumber.
  bool tooLarge = false;
};

// The entry for `values`: placed when X, Y and Z are numbers no larger than
// kLargestNumber.
RouteEntry routeEntry(int entry, std::string number, bool start, const PointValues& values);

// The reason of an entry left off for a size beyond kLargestNumber.
inline constexpr std::string_view kTooLarge = "too large";

// Leaves off each placed entry whose leg from the placed entry before it
// would be longer than kLargestNumber, as too large; the next leg then runs
// from the entry before it. Every route of a block goes through this.
void leaveOffTooLongLegs(std::vector<RouteEntry>& route);

// A mission's entries in list order, and the Start entry's turning angle.
struct Route {
  std::vector<RouteEntry> entries;
  std::string angle;                   // as the angle field shows it
  std::optional<double> angleDegrees;  // when that is a number
};

// The route of a block as its values read it: the Start entry, then one entry
// per checkpoint record in block order, numbered as their captions.
Route routeOfValues(const MissionValues& values);

// Which two world axes the map draws, the first to the right, the second up;
// the third is the height.
enum class Plan { XY, XZ, YZ };

struct PlanAxes {
  int right, up, height;  // 0, 1, 2 for X, Y, Z
};
PlanAxes axesOf(Plan plan);
std::string_view planName(Plan plan);  // "xy", "xz", "yz"
std::optional<Plan> planNamed(std::string_view name);
// The plan as the map's box names it: "X–Y", "X–Z", "Y–Z".
std::string_view planTitle(Plan plan);
// The name of axis 0, 1 or 2: "X", "Y", "Z".
std::string_view axisName(int axis);

// The plan whose two axes have the largest spread over the placed entries
// (X–Y when nothing decides, as for a flat route or none at all).
Plan widestPlan(const std::vector<RouteEntry>& route);

// A point on the plan, in world units: u to the right, v up.
struct PlanPoint {
  double u = 0, v = 0;
};
PlanPoint onPlan(const RouteEntry& entry, Plan plan);

// How a turning angle turns into a direction on the plan: by default 0
// points up the plan and angles turn counter-clockwise; `zeroDegrees` turns
// the zero counter-clockwise from up, `clockwise` flips the turn.
struct HeadingRule {
  double zeroDegrees = 0;
  bool clockwise = false;
};

// The unit direction on the plan of `angleDegrees`.
PlanPoint headingDirection(double angleDegrees, const HeadingRule& rule);

struct PlanBounds {
  double minU = 0, maxU = 0, minV = 0, maxV = 0;
  bool empty = true;

  // Grows the bounds to hold `p`.
  void include(PlanPoint p);
};
PlanBounds boundsOf(const std::vector<RouteEntry>& route, Plan plan);

// A point in the view, in pixels: x to the right, y down.
struct ViewPoint {
  double x = 0, y = 0;
};

// World to view and back: view = (u * scale + offsetX, offsetY - v * scale).
class ViewTransform {
 public:
  ViewTransform() = default;
  ViewTransform(double scale, double offsetX, double offsetY)
      : scale_(scale), offsetX_(offsetX), offsetY_(offsetY) {}

  // The bounds fitted into a view of `width` x `height` pixels with `margin`
  // pixels on every side, centred, the same scale on both axes. Empty bounds,
  // a single point or a straight line still get a view: a side without extent
  // (less than a millionth of a world unit) counts as the other side's
  // extent, or as ten world units.
  static ViewTransform fit(const PlanBounds& bounds, double width, double height, double margin);

  ViewPoint toView(PlanPoint point) const;
  PlanPoint toPlan(ViewPoint point) const;
  // Pixels per world unit.
  double scale() const { return scale_; }

  // Zooms by `factor` keeping the plan point under `anchor` where it is.
  void zoomAbout(ViewPoint anchor, double factor);
  void pan(double dx, double dy);

 private:
  double scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

// The entry under `point`: the nearest placed entry within `radius` pixels;
// of entries equally near (within half a pixel), the selected one, else the
// one listed last, which is drawn on top.
std::optional<int> entryAt(const std::vector<RouteEntry>& route, Plan plan,
                           const ViewTransform& view, ViewPoint point, int selectedEntry,
                           double radius = 6);

// A plan coordinate as a value field takes it: a decimal comma, one decimal
// place, two when one pixel is less than a tenth of a world unit; never "-0,0".
// Empty for a coordinate that is not finite or too large (see kLargestNumber):
// no value can hold it.
std::string coordinateText(double value, double scale);

// The length of a scale bar of at most `maxPixels`: 1, 2 or 5 times a power of ten world units.
double scaleBarLength(double scale, double maxPixels);

// A scale bar's length as its label shows it: "500", "0,2"; empty for a
// length that is not finite or too large.
std::string lengthText(double length);

struct Colour {
  int red = 0, green = 0, blue = 0;
};
// The shade of a point at `height` among heights from `low` to `high`: light
// for the lowest, dark for the highest.
Colour heightShade(double height, double low, double high);

// The lowest and the highest height (the axis the plan leaves out) of the placed entries.
struct HeightRange {
  double low = 0, high = 0;
};
HeightRange heightRange(const std::vector<RouteEntry>& route, Plan plan);
// The shade of a placed entry among the route's heights.
Colour heightShade(const RouteEntry& entry, Plan plan, const HeightRange& range);

}  // namespace pennaril
