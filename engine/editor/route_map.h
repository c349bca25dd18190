// The route map window: the route of the block being edited, clicks on its
// points and rows that select as the checkpoint list does, dragging the
// selected point, and the window's settings and texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "script/image_calibration.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"

namespace pennaril {

// The entries of the checkpoint list with the values their records hold
// now, as selecting them would show them; an entry of a second Start marker
// stands for no record and is not placed.
Route routeOfEditor(const Editor& editor);

// A point or a table row of entry `entry` was clicked: the same as a click
// on that entry of the list, refused in the same way.
void mapEntryClick(Editor& editor, int entry);

// Dragging a point: only the selected entry's, while its fields can be typed
// into. Each move writes the point's two plan coordinates into their fields
// and lines with the rule typing follows; the whole drag is one step to undo.
// Returns whether the drag began.
bool startPointDrag(Editor& editor, int entry);
void dragPointTo(Editor& editor, Plan plan, PlanPoint point, double scale);
void finishPointDrag(Editor& editor);
// Escape: the point's values as they were when the drag began.
void cancelPointDrag(Editor& editor);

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
  int imageOpacity = 60;  // percent
  RouteCheckLimits limits;

  // The image's calibration: from the references, else one pixel per world unit.
  ImageCalibration calibration() const;
};
MapSettings readMapSettings(const Editor& editor);
// Stores them in the settings file (when the map window closes, and when the
// background changes); a file that cannot be written is reported once.
void saveMapSettings(Editor& editor, const MapSettings& settings);

// "Background...": the user picks a PNG or JPEG file; it becomes the
// background of every mission's map. Returns whether one was picked.
bool chooseBackground(Editor& editor, MapSettings& settings);

// The user gave the world X and Y (`xText`, `yText`, as a field takes them,
// a decimal point allowed) of the reference point clicked last. Values that
// are no numbers beep and change nothing. After the second point the
// calibration is stored; points that share an X or a Y are refused with a
// warning and the calibration ends. Returns whether the calibration is done.
bool confirmReferencePoint(Editor& editor, MapSettings& settings, TwoPointCalibration& steps,
                           const std::string& xText, const std::string& yText);

// The plan the map draws the route on.
Plan planOf(const MapSettings& settings, const Route& route);

// The map window's texts in the current language.
struct MapTexts {
  std::string Caption;  // the window's title
  std::string Fit, Plan, PlanAuto, Finish;
  std::string Entry, Angle;  // table headings
  std::string NotPlaced;     // "%s" stands for why
  std::string TooLarge;      // a value or the leg to the entry too large
  std::string NoRecord;
  std::string Background, Calibrate, Opacity, Leg, Total, Images;
  std::string ImageMissing;  // "%s" stands for the file
  std::string CalibrateFirst, CalibrateSecond, CalibrateValues, CalibrateRefused;
  // The warnings: "%1" the entry's caption, "%2" what was measured, "%3" the limit.
  std::string WarnClose, WarnLongLeg, WarnHeight, WarnHeading;
};
MapTexts mapTexts(const Editor& editor);

// A warning as the map shows it, in the current language.
std::string warningText(const MapTexts& texts, const RouteWarning& warning,
                        const std::vector<std::string>& captions);

// The table under the map: per entry its caption, X, Y, Z, the angle (for
// Start only) and the length of the leg that ends there; for an entry that
// is not placed, why; and the warnings that name the entry.
struct MapTableRow {
  std::array<std::string, 6> cells;
  std::string problem;
  std::string warnings;  // one per line
};
std::vector<MapTableRow> mapTable(const Editor& editor, const Route& route,
                                  const RouteReport& report);

// What a map window shows of the block being edited: the route on its plan
// with the heading rule, the selected entry, the list's captions, the
// mission's name, the finish's caption, a table row per entry and the total
// length ("Total 1096,42"; empty without a route).
struct MapScene {
  Route route;
  Plan plan = Plan::XY;
  HeadingRule heading;
  int selected = -1;
  std::vector<std::string> captions;
  std::string missionName, finish, total;
  std::vector<MapTableRow> rows;

  // The warnings that name entry `entry`, one per line; empty when none.
  const std::string& warningsOf(int entry) const;
};
MapScene mapScene(const Editor& editor, const MapSettings& settings);

}  // namespace pennaril
