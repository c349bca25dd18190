// The route map window's texts in the current language, and a route warning
// as the map shows it.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "script/image_calibration.h"
#include "script/route_checks.h"

namespace pennaril {

// The map window's texts in the current language.
struct MapTexts {
  std::string Caption;  // the window's title
  std::string Fit, Plan, PlanAuto, Finish;
  std::string Entry, Angle;  // table headings
  std::string NotPlaced;     // "%s" stands for why
  std::string TooLarge;      // a value or the leg to the entry too large
  std::string NoRecord;
  std::string Background, Calibrate, Opacity, Leg, Total, Images;
  std::string ImageMissing;    // "%s" stands for the file
  std::string ImageOtherPlan;  // "%s" stands for the plan it was calibrated on
  std::string CalibrateFirst, CalibrateSecond, CalibrateValues, CalibrateRefused;
  std::string AllRoutes, AllRoutesTip;  // the switch of the other missions' routes
  std::string Profile;                  // what the strip under the map shows
  // The warnings: "%1" the entry's caption, "%2" what was measured, "%3" the limit.
  std::string WarnClose, WarnLongLeg, WarnHeight, WarnHeading;
};
MapTexts mapTexts(const LanguageFiles& languages);

// A warning as the map shows it, in the current language.
std::string warningText(const MapTexts& texts, const RouteWarning& warning,
                        const std::vector<std::string>& captions);

// The calibration bar's prompt at the step `steps` stand at.
const std::string& calibrationPrompt(const TwoPointCalibration& steps, const MapTexts& texts);

}  // namespace pennaril
