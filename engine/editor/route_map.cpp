#include "route_map.h"

#include <charconv>

#include "checkpoint_selection.h"
#include "checkpoint_values.h"
#include "line_tags.h"
#include "script_layout.h"
#include "settings_and_languages.h"
#include "text_compare.h"
#include "value_entry.h"
#include "value_number.h"
#include "whole_number.h"

namespace pennaril {

namespace {

// A field of the main window and the tagged line it writes.
struct AxisField {
  EditModel FormModel::*field;
  std::string Editor::*value;
  std::string_view tag;
};
constexpr std::array<AxisField, 3> kAxisFields = {{
    {&FormModel::LabeledEdit1, &Editor::XValue, kTagX},
    {&FormModel::LabeledEdit2, &Editor::YValue, kTagY},
    {&FormModel::LabeledEdit3, &Editor::ZValue, kTagZ},
}};

void writeAxis(Editor& editor, int axis, const std::string& text) {
  const AxisField& at = kAxisFields[static_cast<std::size_t>(axis)];
  (editor.Form1.*at.field).Text = text;
  writeFieldValue(editor.BlockLines, std::string(at.tag) + " ", text, editor.*at.value);
}

std::optional<int> wholeSetting(const Editor& editor, std::string_view name) {
  const std::string text = editor.SettingsList.value(name);
  int value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

Route routeOfEditor(const Editor& editor) {
  Route route;
  const std::size_t count = editor.Form1.ListBox1.Items.size();
  if (count == 0) return route;
  const LineList block = withoutTags(editor.BlockLines);
  route.angle = angleText(block);
  route.angleDegrees = valueAsNumber(route.angle);
  const std::vector<int> numberLines = numberLinesOfEntries(editor);
  route.entries.push_back(routeEntry(0, "", true, startValues(block)));
  for (std::size_t p = 1; p < count; ++p) {
    const int entry = static_cast<int>(p);
    const int line = numberLines[p];
    if (line < 0) {
      RouteEntry none = routeEntry(entry, "", false, {});
      none.problem.clear();
      none.noRecord = true;
      route.entries.push_back(none);
      continue;
    }
    const long long number = readWholeNumber(textFromCharacter(block[line], kNumberColumn));
    route.entries.push_back(
        routeEntry(entry, std::to_string(number + 1), false, recordValues(block, line)));
  }
  return route;
}

void mapEntryClick(Editor& editor, int entry) {
  // The pointer leaves the entry selected now, as on its way into the list.
  ListBox1MouseEnter(editor);
  editor.Form1.ListBox1.ItemIndex = entry;
  ListBox1Click(editor);
}

bool startPointDrag(Editor& editor, int entry) {
  const FormModel& form = editor.Form1;
  if (editor.Drag.active || entry < 0 || entry != form.ListBox1.ItemIndex ||
      !form.GroupBox3.Enabled) {
    return false;
  }
  editor.History.beforeCommand(editor);
  editor.Drag = {true, entry, form.LabeledEdit1.Text, form.LabeledEdit2.Text,
                 form.LabeledEdit3.Text};
  return true;
}

void dragPointTo(Editor& editor, Plan plan, PlanPoint point, double scale) {
  if (!editor.Drag.active) return;
  // Another command (Save, a click elsewhere) took the selection: the drag ends there.
  if (editor.Form1.ListBox1.ItemIndex != editor.Drag.entry || !editor.Form1.GroupBox3.Enabled) {
    finishPointDrag(editor);
    return;
  }
  const PlanAxes axes = axesOf(plan);
  writeAxis(editor, axes.right, coordinateText(point.u, scale));
  writeAxis(editor, axes.up, coordinateText(point.v, scale));
}

void finishPointDrag(Editor& editor) {
  if (!editor.Drag.active) return;
  editor.Drag.active = false;
  editor.History.afterCommand(editor);
}

void cancelPointDrag(Editor& editor) {
  if (!editor.Drag.active) return;
  const PointDrag drag = editor.Drag;
  editor.Drag.active = false;
  writeAxis(editor, 0, drag.x);
  writeAxis(editor, 1, drag.y);
  writeAxis(editor, 2, drag.z);
  editor.History.afterCommand(editor);
}

MapSettings readMapSettings(const Editor& editor) {
  MapSettings settings;
  settings.plan = planNamed(editor.SettingsList.value("MapPlan"));
  if (const auto zero = valueAsNumber(editor.SettingsList.value("MapHeadingZero"))) {
    settings.heading.zeroDegrees = *zero;
  }
  settings.heading.clockwise =
      sameTextIgnoringCase(editor.SettingsList.value("MapHeadingClockwise"), "true");
  const auto left = wholeSetting(editor, "MapLeft");
  const auto top = wholeSetting(editor, "MapTop");
  const auto width = wholeSetting(editor, "MapWidth");
  const auto height = wholeSetting(editor, "MapHeight");
  if (left && top && width && height && *width > 0 && *height > 0) {
    settings.place = WindowPlace{*left, *top, *width, *height};
  }
  return settings;
}

void saveMapSettings(Editor& editor, const MapSettings& settings) {
  LineList& list = editor.SettingsList;
  list.setValue("MapPlan", settings.plan ? planName(*settings.plan) : "auto");
  if (settings.place) {
    list.setValue("MapLeft", std::to_string(settings.place->left));
    list.setValue("MapTop", std::to_string(settings.place->top));
    list.setValue("MapWidth", std::to_string(settings.place->width));
    list.setValue("MapHeight", std::to_string(settings.place->height));
  }
  saveSettingsReportingOnce(editor);
}

Plan planOf(const MapSettings& settings, const Route& route) {
  return settings.plan ? *settings.plan : widestPlan(route.entries);
}

MapTexts mapTexts(const Editor& editor) {
  const LineList& texts = editor.LanguageList;
  return {texts.value("MapCaption"),  texts.value("MapFit"),       texts.value("MapPlan"),
          texts.value("MapPlanAuto"), texts.value("MapFinish"),    texts.value("MapEntry"),
          texts.value("MapAngle"),    texts.value("MapNotPlaced"), texts.value("MapNoRecord")};
}

std::vector<MapTableRow> mapTable(const Editor& editor, const Route& route) {
  const MapTexts texts = mapTexts(editor);
  const auto& captions = editor.Form1.ListBox1.Items;
  std::vector<MapTableRow> rows;
  for (const RouteEntry& entry : route.entries) {
    MapTableRow row;
    const auto position = static_cast<std::size_t>(entry.entry);
    row.cells = {position < captions.size() ? captions[position] : std::string(), entry.values.x,
                 entry.values.y, entry.values.z, entry.start ? route.angle : std::string()};
    if (entry.noRecord) {
      row.problem = texts.NoRecord;
    } else if (!entry.placed) {
      row.problem = replaceFirst(texts.NotPlaced, "%s", entry.problem);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace pennaril
