/*
 * Gathers what the map window draws from the block being edited and the map settings.
 * routeOfEditor makes one route entry per list item, reading the values from the block's lines.
 * mapScene then works in a fixed order: the plan may depend on the route, the check needs both,
 * and the table rows, leg lengths and total come from the check's report.
 */
#include "editor/route_map_scene.h"

#include "editor/checkpoint_selection.h"
#include "editor/route_map_texts.h"
#include "script/checkpoint_values.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "script/value_number.h"
#include "text/text_compare.h"
#include "text/whole_number.h"

namespace pennaril {

Route routeOfEditor(const Editor& editor) {
  Route route;
  const std::size_t count = editor.Form1.ListBox1.Items.size();
  if (count == 0) return route;
  const LineList block = withoutTags(editor.Document.BlockLines);
  route.angle = angleText(block);
  route.angleDegrees = valueAsNumber(route.angle);
  const std::vector<int> numberLines = numberLinesOfEntries(editor);
  // Item 0 is read as Start, so the loop over the numbered records begins at 1.
  route.entries.push_back(routeEntry(0, "", true, startValues(block)));
  for (std::size_t p = 1; p < count; ++p) {
    const int entry = static_cast<int>(p);
    const int line = numberLines[p];
    if (line < 0) {
      // The entry is added even without a record, which keeps the indexes of route.entries equal
      // to those of the list. Its problem text is cleared because noRecord tells the reason.
      RouteEntry none = routeEntry(entry, "", false, {});
      none.problem.clear();
      none.noRecord = true;
      route.entries.push_back(none);
      continue;
    }
    // The number passed on is one above the one in the line: a record that holds 4 becomes "5".
    const long long number = readWholeNumber(textFromCharacter(block[line], kNumberColumn));
    route.entries.push_back(
        routeEntry(entry, std::to_string(number + 1), false, recordValues(block, line)));
  }
  leaveOffTooLongLegs(route.entries);
  return route;
}

const std::string& MapScene::warningsOf(int entry) const {
  // The method returns a reference, so the empty text has to outlive the call. An entry of -1, or
  // one past the rows, gets it.
  static const std::string none;
  const auto k = static_cast<std::size_t>(entry);
  return entry >= 0 && k < rows.size() ? rows[k].warnings : none;
}

MapScene mapScene(const Editor& editor, const MapSettings& settings, OtherRoutesKeeper* others) {
  const MapTexts texts = mapTexts(editor.Languages);
  MapScene scene;
  scene.route = routeOfEditor(editor);
  scene.plan = planOf(settings, scene.route);
  scene.heading = settings.heading;
  scene.selected = editor.Form1.ListBox1.ItemIndex;
  scene.captions = editor.Form1.ListBox1.Items;
  // The mission of the block shown, also while the box shows another one
  // whose switch waits for an answer.
  scene.missionName =
      scene.captions.empty() ? std::string() : missionNameOfLabel(editor.Document.MissionLabel);
  if (!scene.captions.empty()) scene.mission = missionOfLabelLine(editor.Document.MissionLabel);
  if (settings.allRoutes && others != nullptr) scene.others = others->of(editor);
  scene.finish = texts.Finish;
  scene.otherPlanNotice = texts.ImageOtherPlan;
  const RouteReport report = checkRoute(scene.route, scene.plan, settings.heading, settings.limits);
  scene.rows = mapTable(editor, scene.route, report);
  scene.legs = report.legs;
  if (!scene.route.entries.empty()) {
    // A total beyond what a length is written with still says how long it is.
    const std::string length = legText(report.total);
    scene.total = texts.Total + " " + (length.empty() ? "> 1000000000" : length);
  }
  return scene;
}

}  // namespace pennaril
