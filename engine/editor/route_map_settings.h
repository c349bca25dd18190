// The route map's settings in the settings file: the plan, the heading rule,
// where the window stands, the background picture with its calibration and
// opacity, and the limits of the route checks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "editor/editor_state.h"
#include "editor/route_map_pointer.h"
#include "editor/window_wiring.h"
#include "script/image_calibration.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"

namespace pennaril {

// Where the map window stands on the screen.
struct WindowPlace {
  int left = 0, top = 0, width = 0, height = 0;
};

// The map's settings in the settings file.
struct MapSettings {
  std::optional<Plan> plan;  // none: the two axes of widest spread
  HeadingRule heading;
  std::optional<WindowPlace> place;
  // The picture of the game world under the route, one for all missions.
  std::string imagePath;
  std::optional<std::pair<ReferencePoint, ReferencePoint>> references;
  // The plan the references were given on: their world values are its two
  // axes, and the picture shows on it only. Stored before the eight numbers
  // ("xz;X1;Z1;..."); a value without it was given on X–Y.
  Plan referencesPlan = Plan::XY;
  int imageOpacity = 60;  // percent
  RouteCheckLimits limits;
  // The other missions' routes shown faint under the current one.
  bool allRoutes = false;

  // The image's calibration: from the references, else one pixel per world unit.
  ImageCalibration calibration() const;
};
MapSettings readMapSettings(const ProgramSettings& program);

// What the map window asks of the main window: each runs an engine handler
// as the main window's own events do.
struct MapWindowEvents {
  // The window closes: its settings with its place.
  std::function<void(const MapSettings& settings)> closing;
  std::function<void(int entry)> rowClicked;
  // An arrow key, Home or End in the table.
  std::function<void(MapTableKey key)> rowKey;
  // The user asks for a background picture; true when the settings changed.
  std::function<bool(MapSettings& settings)> backgroundAsked;
  // The world values of a reference point; true when the calibration is done.
  std::function<bool(MapSettings& settings, TwoPointCalibration& steps, const std::string& x,
                     const std::string& y)>
      referenceGiven;
  // The plan, the picture's opacity or the all-routes switch changed.
  std::function<void(const MapSettings& settings)> settingsChanged;
  // A key with Ctrl on the drawing or in the table; true when it was a
  // command's there (Copy, Paste) and ran.
  std::function<bool(KeyStroke key)> commandKey;
};
// Stores them in the settings file (when the map window closes, and when the
// background changes); a file that cannot be written is reported once.
void saveMapSettings(Editor& editor, const MapSettings& settings);

// "Background...": the user picks a PNG or JPEG file; it becomes the
// background of every mission's map. Returns whether one was picked.
bool chooseBackground(Editor& editor, MapSettings& settings);

// The user gave the world values on the plan's two axes (`xText`, `yText`,
// as a field takes them, a decimal point allowed) of the reference point
// clicked last; the calibration is for the plan the map shows. Values that
// are no numbers beep and change nothing. After the second point the
// calibration is stored; points that share an X or a Y are refused with a
// warning and the calibration ends. Returns whether the calibration is done.
bool confirmReferencePoint(Editor& editor, MapSettings& settings, TwoPointCalibration& steps,
                           const std::string& xText, const std::string& yText);

// The plan the map draws the route on.
Plan planOf(const MapSettings& settings, const Route& route);

// The texts the two calibration fields take after a click at `point` of the
// plan shown: the coordinates of the entry clicked, when a placed one was,
// else of the point, written to the view's `scale`.
std::pair<std::string, std::string> calibrationFieldTexts(const Route& route, Plan plan,
                                                          PlanPoint point, std::optional<int> entry,
                                                          double scale);

}  // namespace pennaril
