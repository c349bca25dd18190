/*
 * Reads the texts of a mission's values as numbers, projects the resulting points onto two of the
 * three world axes and maps them to view pixels for drawing and for picking. Control starts in
 * routeOfValues, which reads each entry and then drops those too far from the one before. What
 * survives is marked by `placed`: functions that walk a whole route skip the other entries, while
 * onPlan and the single-entry heightShade read `world` unchecked, so their callers must test it.
 * axesOf is the one place that assigns axes to a plan, so projection, height range and shading
 * agree.
 */
#include "script/route_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/value_number.h"

namespace pennaril {

namespace {

constexpr std::array<std::string_view, 3> kAxisNames = {"X", "Y", "Z"};
// A route without extent (a single point) is shown as this many world units across.
constexpr double kExtentWithoutSpread = 10;
// A side of smaller extent has none: a larger scale would take the view's
// pixels of points far from the origin beyond what a double holds exactly.
constexpr double kSmallestExtent = 1e-6;
// Points closer than this to the nearest count as equally near.
constexpr double kTiePixels = 0.5;

const std::string& valueText(const PointValues& values, int axis) {
  return axis == 0 ? values.x : axis == 1 ? values.y : values.z;
}

}  // namespace

// Reads X, Y and Z in that order and stops at the first failure, so `problem` names only that one
// and `world` may be half filled: "1", "abc", "3" leaves {1, 0, 0} with problem "Y". `placed` is
// set only after all three have been read.
RouteEntry routeEntry(int entry, std::string number, bool start, const PointValues& values) {
  RouteEntry result{entry, std::move(number), start, values, {}, false, {}, false, false};
  for (int axis = 0; axis < 3; ++axis) {
    const std::optional<ValueNumber> read = readValueNumber(valueText(values, axis));
    if (!read) {
      result.problem = std::string(kAxisNames[static_cast<std::size_t>(axis)]);
      return result;
    }
    if (read->tooLarge()) {
      result.problem = std::string(kTooLarge);
      result.tooLarge = true;
      return result;
    }
    result.world[static_cast<std::size_t>(axis)] = read->value();
  }
  result.placed = true;
  return result;
}

void leaveOffTooLongLegs(std::vector<RouteEntry>& route) {
  const RouteEntry* before = nullptr;
  for (RouteEntry& entry : route) {
    if (!entry.placed) continue;
    if (before != nullptr) {
      const double dx = entry.world[0] - before->world[0];
      const double dy = entry.world[1] - before->world[1];
      const double dz = entry.world[2] - before->world[2];
      // Written as a negated <= so that a length that came out as NaN is left off too.
      if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= kLargestNumber)) {
        entry.placed = false;
        entry.problem = std::string(kTooLarge);
        entry.tooLarge = true;
        // `before` stays on the last entry kept. If B is too far from A, B goes and C is measured
        // from A.
        continue;
      }
    }
    before = &entry;
  }
}

Route routeOfValues(const MissionValues& values) {
  Route route{{}, values.angle, valueAsNumber(values.angle)};
  route.entries.push_back(routeEntry(0, "", true, values.start));
  for (const CheckpointValues& checkpoint : values.checkpoints) {
    // The widening comes before the addition, so a number at the top of a narrower type does not
    // overflow. Records count from 0 and captions from 1.
    route.entries.push_back(
        routeEntry(checkpoint.entry, std::to_string(static_cast<long long>(checkpoint.number) + 1),
                   false, checkpoint.at));
  }
  leaveOffTooLongLegs(route.entries);
  return route;
}

PlanAxes axesOf(Plan plan) {
  switch (plan) {
    case Plan::XZ:
      return {0, 2, 1};
    case Plan::YZ:
      return {1, 2, 0};
    case Plan::XY:
      break;
  }
  return {0, 1, 2};
}

std::string_view planName(Plan plan) {
  return plan == Plan::XY ? "xy" : plan == Plan::XZ ? "xz" : "yz";
}

std::string_view planTitle(Plan plan) {
  return plan == Plan::XY ? "X–Y" : plan == Plan::XZ ? "X–Z" : "Y–Z";
}

std::string_view axisName(int axis) {
  return axis == 0 ? "X" : axis == 1 ? "Y" : "Z";
}

// Compares against planName itself, so the two directions cannot drift apart. The match is exact,
// including case.
std::optional<Plan> planNamed(std::string_view name) {
  for (const Plan plan : {Plan::XY, Plan::XZ, Plan::YZ}) {
    if (planName(plan) == name) return plan;
  }
  return std::nullopt;
}

Plan widestPlan(const std::vector<RouteEntry>& route) {
  // The zeros matter when nothing is placed: all spreads are then 0 and the height stays Z, which
  // gives X–Y.
  std::array<double, 3> low{}, high{};
  bool any = false;
  for (const RouteEntry& entry : route) {
    if (!entry.placed) continue;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = any ? std::min(low[axis], entry.world[axis]) : entry.world[axis];
      high[axis] = any ? std::max(high[axis], entry.world[axis]) : entry.world[axis];
    }
    any = true;
  }
  // The axis of least spread is the height; of equal spreads the later axis.
  std::size_t height = 2;
  // The strict < keeps the later axis on a tie. Spreads of 100, 5 and 40 start with Z (40), move
  // to Y (5) and stay there, giving X–Z.
  for (const std::size_t axis : {std::size_t{1}, std::size_t{0}}) {
    if (high[axis] - low[axis] < high[height] - low[height]) height = axis;
  }
  return height == 0 ? Plan::YZ : height == 1 ? Plan::XZ : Plan::XY;
}

PlanPoint onPlan(const RouteEntry& entry, Plan plan) {
  const PlanAxes axes = axesOf(plan);
  return {entry.world[static_cast<std::size_t>(axes.right)],
          entry.world[static_cast<std::size_t>(axes.up)]};
}

// cos and sin measure from the right, so 90 is added to make zero point up. With the default rule
// 90 degrees becomes 180, direction (-1, 0); clockwise it becomes 0, direction (1, 0). `clockwise`
// does not flip `zeroDegrees`.
PlanPoint headingDirection(double angleDegrees, const HeadingRule& rule) {
  const double turn = rule.clockwise ? -angleDegrees : angleDegrees;
  const double radians = (90 + rule.zeroDegrees + turn) * std::numbers::pi / 180;
  return {std::cos(radians), std::sin(radians)};
}

void PlanBounds::include(PlanPoint p) {
  // The first point replaces the initial zeros; taking a minimum with them would pull the origin
  // into the bounds.
  if (empty) {
    *this = {p.u, p.u, p.v, p.v, false};
    return;
  }
  minU = std::min(minU, p.u);
  maxU = std::max(maxU, p.u);
  minV = std::min(minV, p.v);
  maxV = std::max(maxV, p.v);
}

PlanBounds boundsOf(const std::vector<RouteEntry>& route, Plan plan) {
  PlanBounds bounds;
  for (const RouteEntry& entry : route) {
    if (!entry.placed) continue;
    bounds.include(onPlan(entry, plan));
  }
  return bounds;
}

// Bounds of 100 x 50 from the origin in a 220 x 220 view with margin 10 leave 200 usable pixels
// each way. The scale is min(2, 4) = 2 and the offsets are 10 and 160, so (0, 0) lands at (10,
// 160) and (100, 50) at (210, 60).
ViewTransform ViewTransform::fit(const PlanBounds& bounds, double width, double height,
                                 double margin) {
  double extentU = bounds.maxU - bounds.minU;
  double extentV = bounds.maxV - bounds.minV;
  if (!(extentU >= kSmallestExtent)) extentU = 0;
  if (!(extentV >= kSmallestExtent)) extentV = 0;
  // This case must come first: afterwards at least one side is positive, so the other can borrow
  // it and neither division below is by zero.
  if (extentU <= 0 && extentV <= 0) extentU = extentV = kExtentWithoutSpread;
  if (extentU <= 0) extentU = extentV;
  if (extentV <= 0) extentV = extentU;
  // At least one pixel remains when the margins use up the view, which keeps the scale positive.
  const double usableWidth = std::max(width - 2 * margin, 1.0);
  const double usableHeight = std::max(height - 2 * margin, 1.0);
  const double scale = std::min(usableWidth / extentU, usableHeight / extentV);
  const double centreU = (bounds.minU + bounds.maxU) / 2;
  const double centreV = (bounds.minV + bounds.maxV) / 2;
  return {scale, width / 2 - centreU * scale, height / 2 + centreV * scale};
}

ViewPoint ViewTransform::toView(PlanPoint point) const {
  return {point.u * scale_ + offsetX_, offsetY_ - point.v * scale_};
}

PlanPoint ViewTransform::toPlan(ViewPoint point) const {
  return {(point.x - offsetX_) / scale_, (offsetY_ - point.y) / scale_};
}

// The anchor's plan point has to be read before the scale changes. With scale 2, offset 10 and
// anchor x 110, u is 50; factor 2 makes the offset 110 - 200 = -90, and u 50 is again at 110. A
// factor of 0 would leave toPlan dividing by zero.
void ViewTransform::zoomAbout(ViewPoint anchor, double factor) {
  const PlanPoint fixed = toPlan(anchor);
  scale_ *= factor;
  offsetX_ = anchor.x - fixed.u * scale_;
  offsetY_ = anchor.y + fixed.v * scale_;
}

void ViewTransform::pan(double dx, double dy) {
  offsetX_ += dx;
  offsetY_ += dy;
}

std::optional<int> entryAt(const std::vector<RouteEntry>& route, Plan plan,
                           const ViewTransform& view, ViewPoint point, int selectedEntry,
                           double radius) {
  std::vector<std::pair<double, int>> near;
  for (const RouteEntry& entry : route) {
    if (!entry.placed) continue;
    const ViewPoint at = view.toView(onPlan(entry, plan));
    const double distance = std::hypot(at.x - point.x, at.y - point.y);
    if (distance <= radius) near.emplace_back(distance, entry.entry);
  }
  if (near.empty()) return std::nullopt;
  double nearest = near.front().first;
  // The minimum is needed before ties can be judged, hence two passes. At distances 3.0, 3.4 and
  // 3.6 the first two tie, and a selected entry at 3.6 does not win.
  for (const auto& [distance, entry] : near) nearest = std::min(nearest, distance);
  std::optional<int> chosen;
  for (const auto& [distance, entry] : near) {
    if (distance > nearest + kTiePixels) continue;
    if (entry == selectedEntry) return entry;
    chosen = entry;
  }
  return chosen;
}

std::string coordinateText(double value, double scale) {
  const int places = scale > 10 ? 2 : 1;
  std::optional<std::string> written = fixedTextWithComma(value, places);
  if (!written) return {};
  std::string text = std::move(*written);
  // Drops the sign when no digit other than 0 follows it: "-0,0" becomes "0,0", while "-0,05"
  // keeps its sign.
  if (text.starts_with('-') && text.find_first_not_of("-0,") == std::string::npos) text.erase(0, 1);
  return text;
}

// Both arguments must be positive for the logarithm. At scale 2 and 150 pixels at most 75 units
// fit, the power is 10, and 5 * 10 is the first step that fits: a bar of 50 units, 100 pixels
// long.
double scaleBarLength(double scale, double maxPixels) {
  const double most = maxPixels / scale;
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  for (const double step : {5.0, 2.0, 1.0}) {
    if (step * power <= most) return step * power;
  }
  // Reached when even the bare power compares above `most`, as rounding in log10 or pow can cause.
  return power;
}

std::string lengthText(double length) {
  return fixedTextWithComma(length).value_or(std::string());
}

Colour heightShade(double height, double low, double high) {
  // Equal heights take the middle shade, which also avoids dividing zero by zero. Heights outside
  // the range are clamped to its ends.
  const double t = high > low ? std::clamp((height - low) / (high - low), 0.0, 1.0) : 0.5;
  auto mix = [t](int light, int dark) {
    return static_cast<int>(std::lround(light + (dark - light) * t));
  };
  return {mix(205, 20), mix(225, 60), mix(255, 150)};
}

// Without a placed entry the range stays 0 to 0, which heightShade answers with its middle shade.
HeightRange heightRange(const std::vector<RouteEntry>& route, Plan plan) {
  const auto axis = static_cast<std::size_t>(axesOf(plan).height);
  HeightRange range;
  bool any = false;
  for (const RouteEntry& entry : route) {
    if (!entry.placed) continue;
    const double h = entry.world[axis];
    range.low = any ? std::min(range.low, h) : h;
    range.high = any ? std::max(range.high, h) : h;
    any = true;
  }
  return range;
}

Colour heightShade(const RouteEntry& entry, Plan plan, const HeightRange& range) {
  return heightShade(entry.world[static_cast<std::size_t>(axesOf(plan).height)], range.low,
                     range.high);
}

}  // namespace pennaril
