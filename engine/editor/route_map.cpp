/*
 * Links the route map to the editor's list, fields, settings and texts. mapScene gathers what the
 * map shows from the current block and list: it builds the route, picks the plan, checks the route
 * and turns the result into table rows. Clicks go through the list's own handlers, and drags write
 * through the main window's fields. A drag runs from startPointDrag over dragPointTo to
 * finishPointDrag or cancelPointDrag, shares editor.Drag, and lies between one beforeCommand and
 * one afterCommand of the history.
 */
#include "editor/route_map.h"

#include <algorithm>
#include <charconv>

#include "editor/checkpoint_selection.h"
#include "script/checkpoint_values.h"
#include "script/line_tags.h"
#include "script/script_layout.h"
#include "editor/settings_and_languages.h"
#include "text/text_compare.h"
#include "editor/value_entry.h"
#include "script/value_number.h"
#include "text/whole_number.h"
#include "editor/window_texts.h"

namespace pennaril {

namespace {

// A field of the main window and the tagged line it writes.
struct AxisField {
  // Pointers to members let one table serve any editor: writeAxis applies them to the form and the
  // selection it is given.
  EditModel FormModel::*field;
  std::string EntrySelection::*value;
  std::string_view tag;
};
// The order X, Y, Z is fixed: writeAxis indexes the table with the axis numbers that axesOf gives.
constexpr std::array<AxisField, 3> kAxisFields = {{
    {&FormModel::LabeledEdit1, &EntrySelection::XValue, kTagX},
    {&FormModel::LabeledEdit2, &EntrySelection::YValue, kTagY},
    {&FormModel::LabeledEdit3, &EntrySelection::ZValue, kTagZ},
}};

// The field's text and the tagged line in the block are written together, so that the window and
// the script show the same value during a drag.
void writeAxis(Editor& editor, int axis, const std::string& text) {
  const AxisField& at = kAxisFields[static_cast<std::size_t>(axis)];
  (editor.Form1.*at.field).Text = text;
  writeFieldValue(editor.Document.BlockLines, std::string(at.tag) + " ", text, editor.Selection.*at.value);
}

// The whole text must be a number: "80%" and " 80" give nothing, as does a number too large for an
// int, while "-5" is read. Callers then keep their default.
std::optional<int> wholeSetting(const Editor& editor, std::string_view name) {
  const std::string text = editor.Settings.SettingsList.value(name);
  int value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Zero and negative values count as not set, so they cannot replace a default limit.
std::optional<double> positiveSetting(const Editor& editor, std::string_view name) {
  const std::optional<double> value = valueAsNumber(editor.Settings.SettingsList.value(name));
  return value && *value > 0 ? value : std::nullopt;
}

}  // namespace

Route routeOfEditor(const Editor& editor) {
  Route route;
  const std::size_t count = editor.Form1.ListBox1.Items.size();
  if (count == 0) return route;
  const LineList block = withoutTags(editor.Document.BlockLines);
  route.angle = angleText(block);
  route.angleDegrees = valueAsNumber(route.angle);
  const std::vector<int> numberLines = numberLinesOfEntries(editor);
  route.entries.push_back(routeEntry(0, "", true, startValues(block)));
  for (std::size_t p = 1; p < count; ++p) {
    const int entry = static_cast<int>(p);
    const int line = numberLines[p];
    // An entry without a record is still added. Leaving it out would shift the later ones, and
    // positions in route.entries would no longer match the list.
    if (line < 0) {
      RouteEntry none = routeEntry(entry, "", false, {});
      // The flag replaces the problem text; mapTable puts its own wording in the row.
      none.problem.clear();
      none.noRecord = true;
      route.entries.push_back(none);
      continue;
    }
    // Records are numbered from 0 and the entry's name from 1, so record number 4 is named "5".
    const long long number = readWholeNumber(textFromCharacter(block[line], kNumberColumn));
    route.entries.push_back(
        routeEntry(entry, std::to_string(number + 1), false, recordValues(block, line)));
  }
  leaveOffTooLongLegs(route.entries);
  return route;
}

void mapEntryClick(Editor& editor, int entry) {
  // The pointer leaves the entry selected now, as on its way into the list.
  ListBox1MouseEnter(editor);
  // ListBox1Click is given no entry, so the new index has to be in place before it runs.
  editor.Form1.ListBox1.ItemIndex = entry;
  ListBox1Click(editor);
}

bool startPointDrag(Editor& editor, int entry) {
  const FormModel& form = editor.Form1;
  // Drag writes go to the fields of the selected entry, so only that entry can be dragged, only
  // while its group is enabled, and only one drag runs at a time.
  if (editor.Drag.active || entry < 0 || entry != form.ListBox1.ItemIndex ||
      !form.GroupBox3.Enabled) {
    return false;
  }
  // Called before the first write and matched by afterCommand in finishPointDrag or
  // cancelPointDrag. The three texts kept next are what a cancel puts back.
  editor.History.beforeCommand(editor);
  editor.Drag = {true, entry, form.LabeledEdit1.Text, form.LabeledEdit2.Text,
                 form.LabeledEdit3.Text};
  return true;
}

void dragPointTo(Editor& editor, Plan plan, PlanPoint point, double scale) {
  if (!editor.Drag.active) return;
  // Another command (Save, a click elsewhere) took the selection: the drag ends there.
  if (editor.Form1.ListBox1.ItemIndex != editor.Drag.entry || !editor.Form1.GroupBox3.Enabled) {
    // Ends the drag as a normal finish: what has been written so far stays, and nothing more goes
    // to the newly selected entry.
    finishPointDrag(editor);
    return;
  }
  const PlanAxes axes = axesOf(plan);
  // A point no value can hold (beyond the largest number) moves nothing.
  const std::string right = coordinateText(point.u, scale);
  const std::string up = coordinateText(point.v, scale);
  // Both texts are tested before either is written, so a point never moves on one axis alone. The
  // height axis is not written.
  if (right.empty() || up.empty()) return;
  writeAxis(editor, axes.right, right);
  writeAxis(editor, axes.up, up);
}

void finishPointDrag(Editor& editor) {
  if (!editor.Drag.active) return;
  // Cleared first, so a further finish or cancel returns at once and afterCommand runs once for
  // each drag.
  editor.Drag.active = false;
  editor.History.afterCommand(editor);
}

void cancelPointDrag(Editor& editor) {
  if (!editor.Drag.active) return;
  const PointDrag drag = editor.Drag;
  editor.Drag.active = false;
  // All three axes are written back, because the drag does not record which plan it ran on.
  // afterCommand is still needed to close what beforeCommand opened.
  writeAxis(editor, 0, drag.x);
  writeAxis(editor, 1, drag.y);
  writeAxis(editor, 2, drag.z);
  editor.History.afterCommand(editor);
}

ImageCalibration MapSettings::calibration() const {
  if (!references) return {};
  try {
    return ImageCalibration::fromReferences(references->first, references->second);
  } catch (const CalibrationError&) {
    return {};  // references edited by hand into two that share an axis
  }
}

// Starts from the defaults of MapSettings and lets only readable values replace them, so a broken
// setting spoils nothing but itself.
MapSettings readMapSettings(const Editor& editor) {
  MapSettings settings;
  settings.imagePath = editor.Settings.SettingsList.value("MapImage");
  settings.references =
      ImageCalibration::readReferences(editor.Settings.SettingsList.value("MapImageReferences"));
  if (const auto opacity = wholeSetting(editor, "MapImageOpacity")) {
    // Out-of-range values are pulled to the nearest end: 150 becomes 100 and -5 becomes 0.
    settings.imageOpacity = std::clamp(*opacity, 0, 100);
  }
  if (const auto close = positiveSetting(editor, "RouteCloseDistance"))
    settings.limits.closeDistance = *close;
  if (const auto factor = positiveSetting(editor, "RouteLongLegFactor"))
    settings.limits.longLegFactor = *factor;
  if (const auto step = positiveSetting(editor, "RouteHeightStep"))
    settings.limits.heightStep = *step;
  settings.plan = planNamed(editor.Settings.SettingsList.value("MapPlan"));
  if (const auto zero = valueAsNumber(editor.Settings.SettingsList.value("MapHeadingZero"))) {
    settings.heading.zeroDegrees = *zero;
  }
  settings.heading.clockwise =
      sameTextIgnoringCase(editor.Settings.SettingsList.value("MapHeadingClockwise"), "true");
  const auto left = wholeSetting(editor, "MapLeft");
  const auto top = wholeSetting(editor, "MapTop");
  const auto width = wholeSetting(editor, "MapWidth");
  const auto height = wholeSetting(editor, "MapHeight");
  // The window place is used only as a whole. Left and top may be negative, but width and height
  // must be positive.
  if (left && top && width && height && *width > 0 && *height > 0) {
    settings.place = WindowPlace{*left, *top, *width, *height};
  }
  return settings;
}

// Limits and heading rule are read by readMapSettings but not written back here, so those settings
// keep their stored texts.
void saveMapSettings(Editor& editor, const MapSettings& settings) {
  LineList& list = editor.Settings.SettingsList;
  // An unset plan is stored as "auto"; planOf then picks the widest plan each time.
  list.setValue("MapPlan", settings.plan ? planName(*settings.plan) : "auto");
  list.setValue("MapImage", settings.imagePath);
  list.setValue("MapImageReferences",
                settings.references ? ImageCalibration::referencesText(settings.references->first,
                                                                       settings.references->second)
                                    : "");
  list.setValue("MapImageOpacity", std::to_string(settings.imageOpacity));
  // Without a place the stored four values stay as they were.
  if (settings.place) {
    list.setValue("MapLeft", std::to_string(settings.place->left));
    list.setValue("MapTop", std::to_string(settings.place->top));
    list.setValue("MapWidth", std::to_string(settings.place->width));
    list.setValue("MapHeight", std::to_string(settings.place->height));
  }
  saveSettingsReportingOnce(editor);
}

bool chooseBackground(Editor& editor, MapSettings& settings) {
  const MapTexts texts = mapTexts(editor);
  FileDialogModel dialog;
  dialog.Filter = texts.Images + " (*.png *.jpg *.jpeg)|*.png;*.jpg;*.jpeg";
  dialog.Title = withoutAccessKeys(texts.Background);
  dialog.FileName = settings.imagePath;
  const std::optional<std::string> chosen = editor.ui.chooseFileToOpen(dialog);
  // A cancelled dialog returns before anything is changed or saved.
  if (!chosen) return false;
  settings.imagePath = *chosen;
  saveMapSettings(editor, settings);
  return true;
}

bool confirmReferencePoint(Editor& editor, MapSettings& settings, TwoPointCalibration& steps,
                           const std::string& xText, const std::string& yText) {
  const std::optional<double> x = valueAsNumber(xText);
  const std::optional<double> y = valueAsNumber(yText);
  // Covers unreadable values as well as a confirmation at a moment when no picked point is waiting
  // for its values.
  if (!x || !y || !steps.waitsForValues()) {
    editor.ui.beep();
    return false;
  }
  std::optional<ImageCalibration> done;
  try {
    done = steps.confirm({*x, *y});
  } catch (const CalibrationError&) {
    editor.ui.showMessage(mapTexts(editor).CalibrateRefused,
                          editor.Languages.LanguageList.value("MB_Attention"), MessageIcon::Warning,
                          MessageButtons::Ok);
    return false;
  }
  // False does not only mean failure: after the first point there is no calibration yet, and the
  // second is still to come. True is returned once both references are stored and saved.
  if (!done) return false;
  settings.references = std::pair{steps.first(), steps.second()};
  saveMapSettings(editor, settings);
  return true;
}

Plan planOf(const MapSettings& settings, const Route& route) {
  return settings.plan ? *settings.plan : widestPlan(route.entries);
}

// An empty text is not replaced here; warningText and mapTable have fallbacks for the warnings and
// for TooLarge.
MapTexts mapTexts(const Editor& editor) {
  const LineList& texts = editor.Languages.LanguageList;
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
  t.CalibrateFirst = texts.value("MapCalibrateFirst");
  t.CalibrateSecond = texts.value("MapCalibrateSecond");
  t.CalibrateValues = texts.value("MapCalibrateValues");
  t.CalibrateRefused = texts.value("MapCalibrateRefused");
  t.WarnClose = texts.value("MapWarnClose");
  t.WarnLongLeg = texts.value("MapWarnLongLeg");
  t.WarnHeight = texts.value("MapWarnHeight");
  t.WarnHeading = texts.value("MapWarnHeading");
  return t;
}

std::string warningText(const MapTexts& texts, const RouteWarning& warning,
                        const std::vector<std::string>& captions) {
  // The close-distance pattern is the starting choice and stays for any kind not named below.
  const std::string* pattern = &texts.WarnClose;
  if (warning.kind == RouteWarningKind::LongLeg) pattern = &texts.WarnLongLeg;
  if (warning.kind == RouteWarningKind::Height) pattern = &texts.WarnHeight;
  if (warning.kind == RouteWarningKind::Heading) pattern = &texts.WarnHeading;
  if (pattern->empty()) return warning.text;
  const auto entry = static_cast<std::size_t>(warning.entry);
  // %1 becomes the entry's caption, %2 the measured value and %3 the limit. An entry beyond the
  // captions leaves %1 empty.
  std::string text = replaceAll(*pattern, "%1", entry < captions.size() ? captions[entry] : "");
  text = replaceAll(text, "%2", legText(warning.value));
  return replaceAll(text, "%3", legText(warning.limit));
}

std::vector<MapTableRow> mapTable(const Editor& editor, const Route& route,
                                  const RouteReport& report) {
  const MapTexts texts = mapTexts(editor);
  const auto& captions = editor.Form1.ListBox1.Items;
  std::vector<MapTableRow> rows;
  for (const RouteEntry& entry : route.entries) {
    MapTableRow row;
    const auto position = static_cast<std::size_t>(entry.entry);
    // The row about to be added has the same index as its entry in route.entries, and the leg is
    // looked up by that index; the caption goes by the entry's list position instead.
    const std::size_t k = rows.size();
    const bool hasLeg = k < report.legs.size() && report.legs[k];
    row.cells = {position < captions.size() ? captions[position] : std::string(),
                 entry.values.x,
                 entry.values.y,
                 entry.values.z,
                 entry.start ? route.angle : std::string(),
                 hasLeg ? legText(*report.legs[k]) : std::string()};
    for (const RouteWarning& warning : report.warnings) {
      if (warning.entry != entry.entry) continue;
      // Several warnings on one entry share the cell, one to a line, without a line break before
      // the first.
      row.warnings += (row.warnings.empty() ? "" : "\n") + warningText(texts, warning, captions);
    }
    // The first case that fits gives the row's only problem text, so a missing record outranks the
    // two reasons that concern values.
    if (entry.noRecord) {
      row.problem = texts.NoRecord;
    } else if (entry.tooLarge) {
      row.problem = texts.TooLarge.empty() ? std::string(kTooLarge) : texts.TooLarge;
    } else if (!entry.placed) {
      row.problem = replaceFirst(texts.NotPlaced, "%s", entry.problem);
    }
    rows.push_back(row);
  }
  return rows;
}

const std::string& MapScene::warningsOf(int entry) const {
  // Static, because the function returns a reference that must outlive the call when there is no
  // such row.
  static const std::string none;
  const auto k = static_cast<std::size_t>(entry);
  return entry >= 0 && k < rows.size() ? rows[k].warnings : none;
}

MapScene mapScene(const Editor& editor, const MapSettings& settings) {
  const MapTexts texts = mapTexts(editor);
  MapScene scene;
  scene.route = routeOfEditor(editor);
  // The plan has to be settled before checkRoute, which judges the route on that plan, and the
  // rows are built from its report.
  scene.plan = planOf(settings, scene.route);
  scene.heading = settings.heading;
  scene.selected = editor.Form1.ListBox1.ItemIndex;
  scene.captions = editor.Form1.ListBox1.Items;
  // With an empty list no mission is shown, so the name left in the combo box is not used.
  scene.missionName = scene.captions.empty() ? std::string() : editor.Form1.ComboBox3.Text;
  scene.finish = texts.Finish;
  const RouteReport report = checkRoute(scene.route, scene.plan, settings.heading, settings.limits);
  scene.rows = mapTable(editor, scene.route, report);
  if (!scene.route.entries.empty()) {
    // A total beyond what a length is written with still says how long it is.
    const std::string length = legText(report.total);
    scene.total = texts.Total + " " + (length.empty() ? "> 1000000000" : length);
  }
  return scene;
}

}  // namespace pennaril
