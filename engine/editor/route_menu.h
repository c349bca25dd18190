// The Route menu as the windows run it: each command on the list's selected
// entry and on the plan the route map shows; the clipboard's two forms; a
// list entry dragged to another place; a checkpoint put down on the map.
#pragma once

#include "editor/editor_state.h"
#include "editor/route_commands.h"
#include "script/route_geometry.h"

namespace pennaril {

// The plan the route map draws on (the one its settings name, else the widest
// spread of the route) and the heading rule of its settings.
RouteView routeViewOf(const Editor& editor);

// Insert checkpoint: after the selected entry, by the insert rule.
void RouteInsertClick(Editor& editor);
// Delete: the Delete button's command, Auto renumber included, and only
// while the button is enabled (never on the Start, nor with no selection).
void RouteDeleteClick(Editor& editor);
// The selected checkpoint one place up or down; the Start stays first.
void RouteMoveUpClick(Editor& editor);
void RouteMoveDownClick(Editor& editor);
void RouteReverseClick(Editor& editor);
// Asks for the move along X, Y and Z, the turn in degrees and the scale in
// one dialog; a value that is no number, or a scale not above 0, is named
// and the dialog asks again with what was typed.
void RouteTransformClick(Editor& editor);
void RouteAimStartClick(Editor& editor);
// Copy route: the Start and every checkpoint onto the clipboard, as the
// list's JSON and as a table with a header.
void RouteCopyClick(Editor& editor);
// Paste route: the clipboard's checkpoints replace the mission's, and its
// Start the mission's Start when it holds one. The JSON form is read when
// the clipboard has it, else the text; a text that holds no route is
// refused with a message and nothing changes.
void RoutePasteClick(Editor& editor);
// Copy: the selected entry, the Start alone or one checkpoint.
void EntryCopyClick(Editor& editor);
// Paste: the clipboard's checkpoints after the selected entry (a copied
// Start alone is put in as a checkpoint at its place).
void EntryPasteClick(Editor& editor);

// Which of the route commands can apply to the block and its selection;
// those that cannot are disabled, as Delete is.
void showRouteCommandStates(Editor& editor);

// The place list entry `entry` of `count` takes when let go over row `row`
// (`count` for below the last row): the row, the Start's row counting as
// the first place after it; -1 when nothing moves (the Start dragged, or
// the entry over its own place). The windows show a drag's target by it.
int dropPlace(int entry, int row, int count);

// List entry `entry` dragged and let go over row `row`: selected as a click
// selects it, then moved to its drop place.
void dragEntry(Editor& editor, int entry, int row);

// A click with Ctrl on empty ground of the map: a checkpoint there, after the
// selected entry (after the last when none is selected).
void insertAtMapPoint(Editor& editor, Plan plan, PlanPoint point, double scale);
// A double click on the leg that leaves entry `after`: a checkpoint at that
// point of the leg, its height interpolated along it.
void insertOnMapLeg(Editor& editor, int after, Plan plan, PlanPoint point, double scale);

}  // namespace pennaril
