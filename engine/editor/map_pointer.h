// The pointer and the keys on the route map's drawing, whatever toolkit
// draws it: a press on a point selects it as a click on the list does, a
// press moved 3 pixels on a selected point drags it, a press elsewhere pans,
// the wheel zooms about the pointer, Escape cancels a drag, F fits the route;
// a click on another mission's route shows that mission.
// It keeps the view (world to pixels) the drawing follows and says what the
// readout and the tooltip show under the pointer. Positions are in logical
// pixels of the drawing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/map_picture.h"
#include "editor/route_map_scene.h"
#include "script/route_geometry.h"

namespace pennaril {

// What the window runs when the pointer asks; each may change the scene the
// pointer was made with before it returns.
struct MapPointerHandlers {
  // As a click on entry `entry` of the list, refused in the same way.
  std::function<void(int entry)> select;
  // True when a drag of the selected entry began.
  std::function<bool(int entry)> startDrag;
  std::function<void(Plan plan, PlanPoint point, double scale)> dragTo;
  std::function<void()> finishDrag;
  std::function<void()> cancelDrag;
  // A checkpoint put down at a plan point: after the selected entry (a press
  // with Ctrl on empty ground), or on the leg that leaves entry `after` (a
  // double click on it). The new entry comes back selected.
  std::function<void(Plan plan, PlanPoint point, double scale)> insertAt;
  std::function<void(int after, Plan plan, PlanPoint point, double scale)> insertOnLeg;
  // A click on another mission's route: that mission is shown as when it
  // is picked in the mission box (`mission` its index there), with the
  // question whether to save the changes first.
  std::function<void(int mission)> switchMission;
  // While calibrating a click gives the plan point under it and the placed entry there, if any.
  std::function<void(PlanPoint point, std::optional<int> entry)> calibrationClick;
};

// The keys the drawing knows; the window passes F only without Ctrl or Alt.
enum class MapKey { Escape, F, Other };

// A press that moves less than this many pixels is a click.
inline constexpr double kMapClickSlack = 3;
// How near a point the pointer counts as on it, and near a leg.
inline constexpr double kMapPickRadius = 8;
inline constexpr double kMapLegPickDistance = 4;
// The zoom of one step of the wheel.
inline constexpr double kMapWheelStep = 1.2;

class MapPointer {
 public:
  // `scene` is what the drawing shows, and `background` the picture under it,
  // if any; both outlive the pointer and may change between calls.
  explicit MapPointer(const MapScene& scene,
                      const std::optional<MapBackground>* background = nullptr)
      : scene_(scene), background_(background) {}

  MapPointerHandlers handlers;
  bool calibrating = false;

  // The left button went down at `at`; true while it is held for a drag or a
  // pan (the window then keeps the mouse until release). A press on a point
  // that is not selected selects it first; refused, the press ends there.
  // With Ctrl on empty ground it puts a checkpoint down there, and the
  // press goes on as one on the new point: moved, it drags it.
  bool press(ViewPoint at, bool control = false);
  // The second press of a double click: on a leg it puts a checkpoint down
  // there and goes on as a press on it; anywhere else it is a press.
  bool doubleClick(ViewPoint at);
  // The leg under `at`, within a few pixels: the entry it leaves and the
  // point of the leg nearest to `at`.
  struct LegPoint {
    int after;
    ViewPoint at;
  };
  std::optional<LegPoint> legAt(ViewPoint at) const;
  // The pointer moved to `at`, with the left button held or not. True when
  // the view moved.
  bool move(ViewPoint at, bool buttonDown);
  void release(ViewPoint at);
  // The pointer left the drawing: no readout, no tooltip.
  void leave();
  // Another window took the mouse: a drag ends where it is.
  void lost();
  // `steps` wheel notches (negative away from the user) at `at`; true when the view moved.
  bool wheel(ViewPoint at, double steps);
  // True when the key was taken.
  bool key(MapKey key);
  // Ends a drag as Escape does.
  void cancelDrag();

  // The drawing's size; a view not zoomed or panned since it was fitted is fitted again.
  void resized(double width, double height);
  // The whole route, and the picture under it, into the view; the other
  // routes too when they are shown.
  void fit();

  // The picture as it is drawn now: while calibrating, one calibrated on
  // another plan shows too, so that its points can be clicked.
  std::optional<MapBackground> shownBackground() const;
  // Where that picture lies on the plan shown (pixel to world); the identity when none shows.
  ImageCalibration shownBackgroundPlacement() const;

  bool dragging() const { return dragging_; }
  const ViewTransform& view() const { return view_; }
  // Where entry `entry` is drawn, when it is.
  std::optional<ViewPoint> pointOf(int entry) const;
  // The entry under `at`.
  std::optional<int> entryAt(ViewPoint at) const;
  // The mission (its index in the mission box) of the other route under
  // `at`, a point of it or a leg; none where the current route has a point
  // or a leg, or no other route is shown. Of routes equally near, the one
  // drawn last.
  std::optional<int> missionAt(ViewPoint at) const;

  // Under the pointer: over a point its caption and values ("Checkpoint 2:
  // X 100  Y 100  Z 20"), elsewhere the plan's coordinates ("X 12,5   Y -3,0");
  // empty when the pointer is not over the drawing.
  std::string readout() const;
  // The warning under the pointer: of a warned point, or of a warned leg
  // ending there; empty when none.
  std::string tooltip() const;
  std::string warningAt(ViewPoint at) const;

 private:
  void endPress();
  // After a handler put a checkpoint down: the press holds the new point, or ends when none came.
  bool holdInserted(int selectedBefore);

  const MapScene& scene_;
  const std::optional<MapBackground>* background_;
  ViewTransform view_;
  double width_ = 0, height_ = 0;
  bool fitted_ = false;  // not zoomed or panned since the last fit
  std::optional<ViewPoint> pointer_;
  bool pressing_ = false, panning_ = false, dragging_ = false;
  bool selectedByPress_ = false;
  std::optional<int> pressedEntry_;
  std::optional<int> pressedMission_;
  ViewPoint pressedAt_, lastAt_;
};

}  // namespace pennaril
