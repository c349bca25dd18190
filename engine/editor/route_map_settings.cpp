/*
 * Reads the map's settings from the program's settings list, writes them back, and carries out the
 * two actions that change the background: picking an image and giving its reference points.
 * Reading is lenient: a missing or unusable value leaves the field's default. Both actions change
 * the MapSettings they are given and then call saveMapSettings, which updates the list before the
 * file is written. The heading rule and the check limits are only read here, so saving leaves
 * their entries in the list alone.
 */
#include "editor/route_map_settings.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "editor/route_map_scene.h"
#include "editor/route_map_texts.h"
#include "editor/settings_and_languages.h"
#include "editor/window_texts.h"
#include "script/value_number.h"
#include "text/text_compare.h"

namespace pennaril {

namespace {

// The whole text must be the number: "60" gives 60, while "60%", " 60", an empty text and a number
// too large for an int give none.
std::optional<int> wholeSetting(const ProgramSettings& program, std::string_view name) {
  const std::string text = program.SettingsList.value(name);
  int value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Zero and negative values count as missing, so the limit keeps its default.
std::optional<double> positiveSetting(const ProgramSettings& program, std::string_view name) {
  const std::optional<double> value = valueAsNumber(program.SettingsList.value(name));
  return value && *value > 0 ? value : std::nullopt;
}

}  // namespace

ImageCalibration MapSettings::calibration() const {
  if (!references) return {};
  try {
    return ImageCalibration::fromReferences(references->first, references->second);
  } catch (const CalibrationError&) {
    return {};  // references edited by hand into two that share an axis
  }
}

MapSettings readMapSettings(const ProgramSettings& program) {
  MapSettings settings;
  settings.imagePath = program.SettingsList.value("MapImage");
  const std::string stored = program.SettingsList.value("MapImageReferences");
  std::string_view references = stored;
  // "xz;X1;Z1;..." names the plan first; an older value holds the numbers alone.
  const std::size_t axesEnd = references.find(';');
  // In "xz;X1;Z1;..." the first ';' is at position 2, so "xz" is looked up and three characters
  // are removed. When the first part names no plan, nothing is removed and referencesPlan keeps
  // its default.
  const auto plan =
      axesEnd == std::string_view::npos ? std::nullopt : planNamed(references.substr(0, axesEnd));
  if (plan) {
    settings.referencesPlan = *plan;
    references.remove_prefix(axesEnd + 1);
  }
  settings.references = ImageCalibration::readReferences(references);
  // A number out of range is pulled to the nearer end: 150 becomes 100 and -5 becomes 0.
  if (const auto opacity = wholeSetting(program, "MapImageOpacity")) {
    settings.imageOpacity = std::clamp(*opacity, 0, 100);
  }
  if (const auto close = positiveSetting(program, "RouteCloseDistance"))
    settings.limits.closeDistance = *close;
  if (const auto factor = positiveSetting(program, "RouteLongLegFactor"))
    settings.limits.longLegFactor = *factor;
  if (const auto step = positiveSetting(program, "RouteHeightStep"))
    settings.limits.heightStep = *step;
  // The "auto" that saveMapSettings writes has to name no plan here, so that it reads back as no
  // fixed plan.
  settings.plan = planNamed(program.SettingsList.value("MapPlan"));
  if (const auto zero = valueAsNumber(program.SettingsList.value("MapHeadingZero"))) {
    settings.heading.zeroDegrees = *zero;
  }
  settings.heading.clockwise =
      sameTextIgnoringCase(program.SettingsList.value("MapHeadingClockwise"), "true");
  settings.allRoutes = sameTextIgnoringCase(program.SettingsList.value("MapAllRoutes"), "true");
  const auto left = wholeSetting(program, "MapLeft");
  const auto top = wholeSetting(program, "MapTop");
  const auto width = wholeSetting(program, "MapWidth");
  const auto height = wholeSetting(program, "MapHeight");
  // The place is taken whole or not at all. Left and top may be negative, as on a screen to the
  // left of the main one, but a window needs a positive size.
  if (left && top && width && height && *width > 0 && *height > 0) {
    settings.place = WindowPlace{*left, *top, *width, *height};
  }
  return settings;
}

void saveMapSettings(Editor& editor, const MapSettings& settings) {
  LineList& list = editor.Settings.SettingsList;
  list.setValue("MapPlan", settings.plan ? planName(*settings.plan) : "auto");
  list.setValue("MapImage", settings.imagePath);
  // The plan's name goes first, in the form readMapSettings takes apart. Without references an
  // empty text replaces the stored value, so old ones do not come back.
  list.setValue("MapImageReferences",
                settings.references
                    ? std::string(planName(settings.referencesPlan)) + ";" +
                          ImageCalibration::referencesText(settings.references->first,
                                                           settings.references->second)
                    : "");
  list.setValue("MapImageOpacity", std::to_string(settings.imageOpacity));
  list.setValue("MapAllRoutes", settings.allRoutes ? "true" : "false");
  // Without a place the four stored values stay as they are.
  if (settings.place) {
    list.setValue("MapLeft", std::to_string(settings.place->left));
    list.setValue("MapTop", std::to_string(settings.place->top));
    list.setValue("MapWidth", std::to_string(settings.place->width));
    list.setValue("MapHeight", std::to_string(settings.place->height));
  }
  saveSettingsReportingOnce(editor);
}

bool chooseBackground(Editor& editor, MapSettings& settings) {
  const MapTexts texts = mapTexts(editor.Languages);
  FileDialogModel dialog;
  dialog.Filter = texts.Images + " (*.png *.jpg *.jpeg)|*.png;*.jpg;*.jpeg";
  dialog.Title = dialogTitle(texts.Background);
  dialog.FileName = settings.imagePath;
  const std::optional<std::string> chosen = editor.ui.chooseFileToOpen(dialog);
  // Cancelling the dialog changes no setting and writes no file.
  if (!chosen) return false;
  settings.imagePath = *chosen;
  saveMapSettings(editor, settings);
  return true;
}

bool confirmReferencePoint(Editor& editor, MapSettings& settings, TwoPointCalibration& steps,
                           const std::string& xText, const std::string& yText) {
  const std::optional<double> x = valueAsNumber(xText);
  const std::optional<double> y = valueAsNumber(yText);
  // The texts are checked before confirm is called, so a mistyped number leaves the calibration at
  // the same point and the user can type it again.
  if (!x || !y || !steps.waitsForValues()) {
    editor.ui.beep();
    return false;
  }
  std::optional<ImageCalibration> done;
  try {
    done = steps.confirm({*x, *y});
  } catch (const CalibrationError&) {
    editor.ui.showMessage(mapTexts(editor.Languages).CalibrateRefused,
                          editor.Languages.LanguageList.value("MB_Attention"), MessageIcon::Warning,
                          MessageButtons::Ok);
    // The settings have not been touched yet, so the references of an earlier calibration stay in
    // use.
    return false;
  }
  // After the first point there is no calibration yet; the same function is called again for the
  // second.
  if (!done) return false;
  settings.references = std::pair{steps.first(), steps.second()};
  // The reference values are coordinates on the plan drawn now, so that plan is stored with them.
  // When the plan is chosen automatically it has to be settled here, since later edits to the
  // route can change which axes spread widest.
  settings.referencesPlan = planOf(settings, routeOfEditor(editor));
  saveMapSettings(editor, settings);
  return true;
}

Plan planOf(const MapSettings& settings, const Route& route) {
  // Without a fixed plan the answer follows the route, so it can differ from one call to the next
  // as points move.
  return settings.plan ? *settings.plan : widestPlan(route.entries);
}

std::pair<std::string, std::string> calibrationFieldTexts(const Route& route, Plan plan,
                                                          PlanPoint point, std::optional<int> entry,
                                                          double scale) {
  // The clicked point is used unless `entry` names a placed entry. Then that entry's own
  // coordinates replace it, so a click slightly beside a point still offers the point's exact
  // values.
  PlanPoint world = point;
  if (entry) {
    for (const RouteEntry& e : route.entries) {
      if (e.entry == *entry && e.placed) world = onPlan(e, plan);
    }
  }
  return {coordinateText(world.u, scale), coordinateText(world.v, scale)};
}

}  // namespace pennaril
