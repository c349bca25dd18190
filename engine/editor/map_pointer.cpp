/*
 * Turns pointer, wheel and key events on the route map into selections, insertions, drags, pans,
 * zooms, mission switches and calibration clicks. A press opened by `press` or `doubleClick` is
 * carried on by `move` and ended by `release` or `lost`; the flags set at its start decide what it
 * becomes. Picking is done in view pixels, while the handlers get plan coordinates through
 * `view_`. A handler may change the scene or end the press while it runs, so `pressing_` and
 * `scene_.selected` are read again after such calls.
 */
#include "editor/map_pointer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace pennaril {

namespace {

double distance(ViewPoint a, ViewPoint b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The point of the segment from `a` to `b` nearest to `at`.
ViewPoint nearestOnSegment(ViewPoint a, ViewPoint b, ViewPoint at) {
  const double legX = b.x - a.x;
  const double legY = b.y - a.y;
  const double squared = legX * legX + legY * legY;
  // Clamping keeps the point between the ends: for a leg from (0,0) to (10,0) and `at` (14,3),
  // 140/100 = 1.4 becomes 1, giving (10,0). A leg of no length gives `a` instead of dividing by
  // zero.
  const double t =
      squared > 0 ? std::clamp(((at.x - a.x) * legX + (at.y - a.y) * legY) / squared, 0.0, 1.0) : 0;
  return {a.x + legX * t, a.y + legY * t};
}

// Indexed by the axis values of `axesOf` in `readout`, so the order matters.
constexpr std::array<std::string_view, 3> kAxisNames = {"X", "Y", "Z"};

}  // namespace

// Returns whether the press is still held afterwards. All press state is set before a handler is
// called, since the handler may end the press. While calibrating, a press neither selects nor
// inserts; the click is reported on release.
bool MapPointer::press(ViewPoint at, bool control) {
  pointer_ = at;
  pressing_ = true;
  pressedAt_ = lastAt_ = at;
  dragging_ = false;
  pressedEntry_ = entryAt(at);
  panning_ = !pressedEntry_;
  selectedByPress_ = false;
  pressedMission_.reset();
  // Only remembered here, with panning on as well: `release` switches the mission if the pointer
  // has hardly moved, otherwise the press was a pan.
  if (!control && !calibrating) pressedMission_ = missionAt(at);
  if (control && !pressedEntry_ && !calibrating && handlers.insertAt) {
    const int before = scene_.selected;
    handlers.insertAt(scene_.plan, view_.toPlan(at), view_.scale());
    return holdInserted(before);
  }
  if (pressedEntry_ && !calibrating && *pressedEntry_ != scene_.selected) {
    selectedByPress_ = true;
    // Selected now, so that the press can go on into a drag of it.
    if (handlers.select) handlers.select(*pressedEntry_);
    if (!pressing_) return false;  // the handler ended the press (a box took the mouse)
    if (scene_.selected != *pressedEntry_) {
      endPress();  // refused: the list kept its entry
      return false;
    }
  }
  return true;
}

// Away from a leg, on a point or while calibrating, the second click acts as a plain press. On a
// leg, the new point goes to the nearest spot on the leg, not to the pointer itself.
bool MapPointer::doubleClick(ViewPoint at) {
  if (calibrating || entryAt(at) || !handlers.insertOnLeg) return press(at);
  const std::optional<LegPoint> leg = legAt(at);
  if (!leg) return press(at);
  pointer_ = at;
  pressing_ = true;
  pressedAt_ = lastAt_ = at;
  dragging_ = panning_ = selectedByPress_ = false;
  pressedEntry_.reset();
  const int before = scene_.selected;
  handlers.insertOnLeg(leg->after, scene_.plan, view_.toPlan(leg->at), view_.scale());
  return holdInserted(before);
}

bool MapPointer::holdInserted(int selectedBefore) {
  if (!pressing_) return false;  // the handler ended the press (a box took the mouse)
  if (scene_.selected < 0 || scene_.selected == selectedBefore) {
    endPress();  // nothing was put down
    return false;
  }
  // The new point is selected: moved from here, the press drags it.
  pressedEntry_ = scene_.selected;
  panning_ = false;
  // Keeps `release` from selecting the entry a second time when the pointer was not moved.
  selectedByPress_ = true;
  return true;
}

// Legs join consecutive placed entries: with entries 4, 5 and 6 and 5 not placed, the one leg runs
// from 4 to 6 and `after` is 4. The starting distance doubles as the pick limit, and `<=` lets the
// later leg win a tie.
std::optional<MapPointer::LegPoint> MapPointer::legAt(ViewPoint at) const {
  std::optional<LegPoint> nearest;
  double nearestDistance = kMapLegPickDistance;
  std::optional<ViewPoint> before;
  int beforeEntry = -1;
  for (const RouteEntry& e : scene_.route.entries) {
    if (!e.placed) continue;
    const ViewPoint here = view_.toView(onPlan(e, scene_.plan));
    if (before) {
      const ViewPoint onLeg = nearestOnSegment(*before, here, at);
      const double d = distance(at, onLeg);
      if (d <= nearestDistance) {
        nearestDistance = d;
        nearest = LegPoint{beforeEntry, onLeg};
      }
    }
    before = here;
    beforeEntry = e.entry;
  }
  return nearest;
}

// Returns true only when the view was panned. The slack is measured from where the press began, so
// slow small moves add up to a drag; the move that starts it also sends the first `dragTo`.
bool MapPointer::move(ViewPoint at, bool buttonDown) {
  pointer_ = at;
  if (!buttonDown || !pressing_) return false;
  bool viewMoved = false;
  if (panning_) {
    view_.pan(at.x - lastAt_.x, at.y - lastAt_.y);
    // No longer fitted, so `resized` leaves the user's view alone.
    fitted_ = false;
    viewMoved = true;
  } else if (pressedEntry_ && !dragging_ && !calibrating &&
             distance(at, pressedAt_) >= kMapClickSlack) {
    if (*pressedEntry_ == scene_.selected && handlers.startDrag &&
        handlers.startDrag(*pressedEntry_)) {
      dragging_ = true;
    } else {
      pressedEntry_.reset();  // no drag of this press: it neither moves nor clicks
    }
  }
  if (dragging_ && handlers.dragTo) handlers.dragTo(scene_.plan, view_.toPlan(at), view_.scale());
  lastAt_ = at;
  return viewMoved;
}

void MapPointer::release(ViewPoint at) {
  pointer_ = at;
  if (!pressing_) return;
  const bool click = distance(at, pressedAt_) < kMapClickSlack;
  // Copied before `endPress` clears them, so that the handlers run with the press already over.
  const bool dragged = dragging_;
  const std::optional<int> entry = pressedEntry_;
  const bool selected = selectedByPress_;
  const std::optional<int> mission = pressedMission_;
  endPress();
  if (mission && click && !calibrating) {
    if (handlers.switchMission) handlers.switchMission(*mission);
  } else if (dragged) {
    if (handlers.finishDrag) handlers.finishDrag();
  } else if (calibrating && click) {
    if (handlers.calibrationClick) handlers.calibrationClick(view_.toPlan(at), entry);
  } else if (entry && click && !selected && handlers.select) {
    handlers.select(*entry);
  }
}

void MapPointer::endPress() {
  pressing_ = panning_ = dragging_ = false;
  pressedEntry_.reset();
  pressedMission_.reset();
}

// Only the readout and tooltip lose their position; a held press goes on.
void MapPointer::leave() {
  pointer_.reset();
}

// Unlike Escape, losing the mouse finishes a running drag where it stands, and it never counts as
// a click.
void MapPointer::lost() {
  const bool dragged = dragging_;
  endPress();
  if (dragged && handlers.finishDrag) handlers.finishDrag();
}

bool MapPointer::wheel(ViewPoint at, double steps) {
  pointer_ = at;
  // Leaves a fitted view fitted when there is nothing to zoom by.
  if (steps == 0 || !std::isfinite(steps)) return false;
  // Steps multiply, so two half steps zoom by the same factor as one whole step.
  view_.zoomAbout(at, std::pow(kMapWheelStep, steps));
  fitted_ = false;
  return true;
}

// Returns whether the key was used; Escape is used only during a drag.
bool MapPointer::key(MapKey key) {
  if (key == MapKey::Escape && dragging_) {
    cancelDrag();
    return true;
  }
  if (key == MapKey::F) {
    fit();
    return true;
  }
  return false;
}

void MapPointer::cancelDrag() {
  if (!dragging_) return;
  dragging_ = false;
  pressedEntry_.reset();  // the press goes on, as neither click nor pan
  if (handlers.cancelDrag) handlers.cancelDrag();
}

void MapPointer::resized(double width, double height) {
  width_ = width;
  height_ = height;
  // Not during a drag, where a refit would shift the view under the held point.
  if (fitted_ && !dragging_) fit();
}

void MapPointer::fit() {
  const std::optional<MapBackground> none;
  view_ = ViewTransform::fit(
      withOtherRoutes(fittedBounds(scene_.route, scene_.plan, background_ ? *background_ : none),
                      scene_),
      width_, height_, kMapMargin);
  fitted_ = true;
}

std::optional<ViewPoint> MapPointer::pointOf(int entry) const {
  for (const RouteEntry& e : scene_.route.entries) {
    if (e.entry == entry && e.placed) return view_.toView(onPlan(e, scene_.plan));
  }
  return std::nullopt;
}

std::optional<int> MapPointer::entryAt(ViewPoint at) const {
  // Qualified because the member of the same name hides the free function.
  return pennaril::entryAt(scene_.route.entries, scene_.plan, view_, at, scene_.selected,
                           kMapPickRadius);
}

// The current route goes first: over one of its points or legs no other mission is found.
std::optional<int> MapPointer::missionAt(ViewPoint at) const {
  if (!scene_.others || entryAt(at) || legAt(at)) return std::nullopt;
  std::optional<int> nearest;
  double nearestDistance = 0;
  // Within the pick radius of a point, or the leg distance of a leg; the
  // later route wins a tie, as it is drawn over the earlier.
  const auto consider = [&](int mission, double d, double within) {
    // Distances to points and legs compete directly, each within its own limit; the first
    // candidate is taken whatever the initial zero.
    if (d <= within && (!nearest || d <= nearestDistance)) {
      nearest = mission;
      nearestDistance = d;
    }
  };
  for (const OtherRoute& other : *scene_.others) {
    std::optional<ViewPoint> before;
    for (const RouteEntry& e : other.route.entries) {
      if (!e.placed) continue;
      const ViewPoint here = view_.toView(onPlan(e, scene_.plan));
      consider(other.mission, distance(at, here), kMapPickRadius);
      if (before) {
        consider(other.mission, distance(at, nearestOnSegment(*before, here, at)),
                 kMapLegPickDistance);
      }
      before = here;
    }
  }
  return nearest;
}

std::string MapPointer::readout() const {
  if (!pointer_) return {};
  const std::optional<int> under = entryAt(*pointer_);
  const auto k = static_cast<std::size_t>(under.value_or(-1));
  if (under && k < scene_.captions.size() && k < scene_.route.entries.size()) {
    // Over a point, the entry's own value texts are shown; elsewhere the two plan coordinates
    // under the pointer.
    const PointValues& values = scene_.route.entries[k].values;
    return scene_.captions[k] + ": X " + values.x + "  Y " + values.y + "  Z " + values.z;
  }
  const PlanAxes axes = axesOf(scene_.plan);
  const PlanPoint p = view_.toPlan(*pointer_);
  return std::string(kAxisNames[static_cast<std::size_t>(axes.right)]) + " " +
         coordinateText(p.u, view_.scale()) + "   " +
         std::string(kAxisNames[static_cast<std::size_t>(axes.up)]) + " " +
         coordinateText(p.v, view_.scale());
}

std::string MapPointer::tooltip() const {
  return pointer_ ? warningAt(*pointer_) : std::string();
}

std::string MapPointer::warningAt(ViewPoint at) const {
  // A point hides the legs beneath it, even when it has no warnings itself.
  if (const std::optional<int> under = entryAt(at)) return scene_.warningsOf(*under);
  // A leg: within a few pixels of the line between two consecutive placed points.
  std::optional<ViewPoint> before;
  for (const RouteEntry& e : scene_.route.entries) {
    if (!e.placed) continue;
    const ViewPoint here = view_.toView(onPlan(e, scene_.plan));
    if (before) {
      const ViewPoint nearest = nearestOnSegment(*before, here, at);
      // A leg's warnings are those of the entry it leads to. Legs without any are passed over, so
      // a warned one crossing there is still found.
      if (distance(at, nearest) <= kMapLegPickDistance && !scene_.warningsOf(e.entry).empty()) {
        return scene_.warningsOf(e.entry);
      }
    }
    before = here;
  }
  return {};
}

std::optional<MapBackground> MapPointer::shownBackground() const {
  if (background_ == nullptr || !*background_) return std::nullopt;
  // A copy, so that setting the flag leaves the shared background unchanged.
  MapBackground shown = **background_;
  shown.calibrating = calibrating;
  return shown;
}

ImageCalibration MapPointer::shownBackgroundPlacement() const {
  const std::optional<MapBackground> shown = shownBackground();
  if (!shown) return {};
  // A background that does not show on this plan gives a default calibration, as having none does.
  return backgroundPlacement(*shown, scene_.route, scene_.plan).value_or(ImageCalibration());
}

}  // namespace pennaril
