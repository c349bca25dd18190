// What the pointer does on the route map: a click on a point or a table row
// selects as the checkpoint list does, and a drag moves the selected point.
#pragma once

#include "editor/editor_state.h"
#include "script/route_geometry.h"

namespace pennaril {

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

}  // namespace pennaril
