// What the pointer does on the route map: a click on a point or a table row
// selects as the checkpoint list does, and a drag moves the selected point.
#pragma once

#include <optional>

#include "editor/editor_state.h"
#include "script/route_geometry.h"

namespace pennaril {

// A point or a table row of entry `entry` was clicked: the same as a click
// on that entry of the list, refused in the same way.
void mapEntryClick(Editor& editor, int entry);

// The map table's keys: each selects a row as a click on it does, from the
// list's selected entry.
enum class MapTableKey { Up, Down, Home, End };
// The row `key` goes to from row `current` (-1 for none) of `count`; none
// when there are no rows.
std::optional<int> mapTableRowAfter(int current, int count, MapTableKey key);
void mapTableKey(Editor& editor, MapTableKey key);

// Dragging a point: only the selected entry's, while its fields can be typed
// into. Each move writes the point's two plan coordinates into their fields
// and lines with the rule typing follows; the whole drag is one step to undo.
// Returns whether the drag began.
bool startPointDrag(Editor& editor, int entry);
void dragPointTo(Editor& editor, Plan plan, PlanPoint point, double scale);
void finishPointDrag(Editor& editor);
// Escape: the point's values as they were when the drag began.
void cancelPointDrag(Editor& editor);

}  // namespace pennaril
