/*
 * Looks up the route map's wording in the current language and picks the piece needed for a route
 * warning or for the calibration bar. mapTexts copies the texts out of the language list into one
 * struct, which the other two functions take. calibrationPrompt returns a reference into that
 * struct, so the struct must outlive the use of the prompt.
 */
#include "editor/route_map_texts.h"

namespace pennaril {

MapTexts mapTexts(const LanguageFiles& languages) {
  const LineList& texts = languages.LanguageList;
  MapTexts t;
  t.Caption = texts.value("MapCaption");
  t.Fit = texts.value("MapFit");
  t.Plan = texts.value("MapPlan");
  t.PlanAuto = texts.value("MapPlanAuto");
  t.Finish = texts.value("MapFinish");
  t.Entry = texts.value("MapEntry");
  t.Angle = texts.value("MapAngle");
  t.NotPlaced = texts.value("MapNotPlaced");
  t.TooLarge = texts.value("MapTooLarge");
  t.NoRecord = texts.value("MapNoRecord");
  t.Background = texts.value("MapBackground");
  t.Calibrate = texts.value("MapCalibrate");
  t.Opacity = texts.value("MapOpacity");
  t.Leg = texts.value("MapLeg");
  t.Total = texts.value("MapTotal");
  t.Images = texts.value("MapImages");
  t.ImageMissing = texts.value("MapImageMissing");
  t.ImageOtherPlan = texts.value("MapImageOtherPlan");
  t.CalibrateFirst = texts.value("MapCalibrateFirst");
  t.CalibrateSecond = texts.value("MapCalibrateSecond");
  t.CalibrateValues = texts.value("MapCalibrateValues");
  t.CalibrateRefused = texts.value("MapCalibrateRefused");
  t.AllRoutes = texts.value("MapAllRoutes");
  t.AllRoutesTip = texts.value("MapAllRoutesTip");
  t.Profile = texts.value("MapProfile");
  t.WarnClose = texts.value("MapWarnClose");
  t.WarnLongLeg = texts.value("MapWarnLongLeg");
  t.WarnHeight = texts.value("MapWarnHeight");
  t.WarnHeading = texts.value("MapWarnHeading");
  return t;
}

std::string warningText(const MapTexts& texts, const RouteWarning& warning,
                        const std::vector<std::string>& captions) {
  // The close warning is the starting choice, so a kind that none of the three tests below names
  // falls to it too.
  const std::string* pattern = &texts.WarnClose;
  if (warning.kind == RouteWarningKind::LongLeg) pattern = &texts.WarnLongLeg;
  if (warning.kind == RouteWarningKind::Height) pattern = &texts.WarnHeight;
  if (warning.kind == RouteWarningKind::Heading) pattern = &texts.WarnHeading;
  // Where the language has no pattern for the kind, the text that the warning carries itself
  // stands in.
  if (pattern->empty()) return warning.text;
  const auto entry = static_cast<std::size_t>(warning.entry);
  // An entry number outside the list gives an empty caption; a negative one becomes a huge index
  // through the cast and fails the same test.
  return warningInWords(*pattern, warning, entry < captions.size() ? captions[entry] : "");
}

const std::string& calibrationPrompt(const TwoPointCalibration& steps, const MapTexts& texts) {
  // Waiting for values is tested first, since it outranks the question of which point is due.
  if (steps.waitsForValues()) return texts.CalibrateValues;
  return steps.step() == 0 ? texts.CalibrateFirst : texts.CalibrateSecond;
}

}  // namespace pennaril
