// The drawing of the route in the map window, a child window drawn with
// GDI+: the picture of the world under the route, the route with its
// direction, the Start heading, the numbered points, the finish, the scale
// bar. What a click, a drag, the wheel or a key does there the map pointer
// says; the map window runs the handlers.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/map_picture.h"
#include "editor/map_pointer.h"
#include "editor/route_map_scene.h"
#include "editor/route_profile.h"
#include "script/image_calibration.h"

namespace Gdiplus {
class Bitmap;
}

namespace pennaril::win32 {

class RouteView {
 public:
  explicit RouteView(HWND parent);
  ~RouteView();
  RouteView(const RouteView&) = delete;
  RouteView& operator=(const RouteView&) = delete;

  HWND handle() const { return window_; }

  // What the window does with the user's actions on the drawing, as the map
  // pointer asks for them; a drag begins only when `startDrag` agrees.
  MapPointerHandlers& handlers() { return pointer_.handlers; }
  std::function<void(const std::string& readout)> readoutChanged;
  // A key pressed with Ctrl on the drawing; true when it was a command's and ran.
  std::function<bool(WPARAM virtualKey)> commandKey;
  // While calibrating, a click reports the plan point under the pointer (and
  // the placed entry there, if any) instead of selecting.
  void setCalibrating(bool on) { pointer_.calibrating = on; }

  // Everything the drawing shows.
  void showScene(MapScene scene);
  // The picture under the route, placed by the calibration of `settings` (on
  // its plan only), else over the route; none shows none.
  void showBackground(std::shared_ptr<Gdiplus::Bitmap> image, const MapSettings& settings,
                      const std::string& problem);
  bool hasBackground() const { return image_ != nullptr; }
  // Where the picture lies on the plan shown (pixel to world).
  ImageCalibration backgroundCalibration() const { return pointer_.shownBackgroundPlacement(); }
  // What the drawing shows now.
  MapPicture picture() const;
  const std::string& backgroundProblem() const { return imageProblem_; }

  // Fits the whole route into the view again.
  void fit();
  bool dragging() const { return pointer_.dragging(); }
  // Ends a drag as Escape does.
  void cancelDrag();
  const ViewTransform& transform() const { return pointer_.view(); }
  // Where entry `entry` is drawn, in the view's client pixels, when it is.
  std::optional<POINT> pointOf(int entry) const;
  // The warning under a client point: a warned point, or a warned leg ending there.
  std::string warningAt(ViewPoint pointer) const;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paint(HDC dc, int width, int height) const;
  // The left button went down, with Ctrl or not; `second` for the second press of a double click.
  void pressed(ViewPoint at, bool control, bool second);
  void moved(ViewPoint at, bool buttonDown);
  void released(ViewPoint at);
  void showReadout();
  void updateTip();
  void redraw() const;

  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  std::wstring tipText_;
  MapScene scene_;
  MapPointer pointer_{scene_, &background_};
  const ViewTransform& view_ = pointer_.view();  // what the drawing follows
  std::string readout_;
  bool releasing_ = false;  // the mouse let go at the release, not taken
  std::shared_ptr<Gdiplus::Bitmap> image_;
  std::optional<MapBackground> background_;
  std::string imageProblem_;
};

// The height along the route, a strip under the map drawn with GDI+: a
// click on a point selects its entry as a click on the list does.
class ProfileView {
 public:
  explicit ProfileView(HWND parent);
  ~ProfileView();
  ProfileView(const ProfileView&) = delete;
  ProfileView& operator=(const ProfileView&) = delete;

  HWND handle() const { return window_; }
  std::function<void(int entry)> entryClicked;

  void showProfile(RouteProfile profile, int selected);
  const RouteProfile& profile() const { return profile_; }
  // What the strip shows now.
  MapPicture picture() const;
  // Where entry `entry`'s point is drawn, in client pixels, when it is.
  std::optional<POINT> pointOf(int entry) const;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  SIZE size() const;

  HWND window_ = nullptr;
  RouteProfile profile_;
  int selected_ = -1;
};

// Starts GDI+ for the program, once.
void startGdiplus();

}  // namespace pennaril::win32
