/*
 * Turns clicks, keys and drags on the map into the changes the checkpoint list and the value
 * fields make. Clicks and table keys end in the list's own handlers. A drag runs from
 * startPointDrag through any number of dragPointTo calls to finishPointDrag or cancelPointDrag,
 * with its state in editor.Drag. History.beforeCommand at the start needs one afterCommand at the
 * end, and the active flag, cleared first, keeps a second end from calling it again.
 */
#include "editor/route_map_pointer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "editor/checkpoint_selection.h"
#include "editor/value_entry.h"
#include "script/line_tags.h"

namespace pennaril {

namespace {

// A field of the main window and the tagged line it writes.
struct AxisField {
  EditModel FormModel::*field;
  std::string EntrySelection::*value;
  std::string_view tag;
};
// The order is the axis number writeAxis takes: 0 for X, 1 for Y, 2 for Z.
constexpr std::array<AxisField, 3> kAxisFields = {{
    {&FormModel::LabeledEdit1, &EntrySelection::XValue, kTagX},
    {&FormModel::LabeledEdit2, &EntrySelection::YValue, kTagY},
    {&FormModel::LabeledEdit3, &EntrySelection::ZValue, kTagZ},
}};

void writeAxis(Editor& editor, int axis, const std::string& text) {
  const AxisField& at = kAxisFields[static_cast<std::size_t>(axis)];
  (editor.Form1.*at.field).Text = text;
  writeFieldValue(editor.Document.BlockLines, std::string(at.tag) + " ", text,
                  editor.Selection.*at.value);
}

}  // namespace

void mapEntryClick(Editor& editor, int entry) {
  // The pointer leaves the entry selected now, as on its way into the list.
  ListBox1MouseEnter(editor);
  editor.Form1.ListBox1.ItemIndex = entry;
  ListBox1Click(editor);
}

// With nothing selected, current is -1: Up gives -2, clamped to row 0, and Down gives row 0 as
// well. From the last of 5 rows Down gives 5, clamped to 4.
std::optional<int> mapTableRowAfter(int current, int count, MapTableKey key) {
  if (count <= 0) return std::nullopt;
  switch (key) {
    case MapTableKey::Up:
      return std::clamp(current - 1, 0, count - 1);
    case MapTableKey::Down:
      return std::clamp(current + 1, 0, count - 1);
    case MapTableKey::Home:
      return 0;
    case MapTableKey::End:
      return count - 1;
  }
  return std::nullopt;
}

void mapTableKey(Editor& editor, MapTableKey key) {
  const FormModel& form = editor.Form1;
  const std::optional<int> row =
      mapTableRowAfter(form.ListBox1.ItemIndex, static_cast<int>(form.ListBox1.Items.size()), key);
  // At either end the row stays the same, and no click is made for it.
  if (row && *row != form.ListBox1.ItemIndex) mapEntryClick(editor, *row);
}

bool startPointDrag(Editor& editor, int entry) {
  const FormModel& form = editor.Form1;
  if (editor.Drag.active || entry < 0 || entry != form.ListBox1.ItemIndex ||
      !form.GroupBox3.Enabled) {
    return false;
  }
  editor.History.beforeCommand(editor);
  // All three texts are kept although a move writes only two, so cancelling need not know the
  // plan.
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
  // A point no value can hold (beyond the largest number) moves nothing.
  const std::string right = coordinateText(point.u, scale);
  const std::string up = coordinateText(point.v, scale);
  // Both texts are made before either is written, so a point that fails on one axis does not move
  // along the other.
  if (right.empty() || up.empty()) return;
  writeAxis(editor, axes.right, right);
  writeAxis(editor, axes.up, up);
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

}  // namespace pennaril
