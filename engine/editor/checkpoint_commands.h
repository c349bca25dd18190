// Adding, deleting and renumbering checkpoints.
#pragma once

#include "editor/editor_state.h"

namespace pennaril {

// Add: a new checkpoint at 0, 0, 0 after the last record, its entry
// selected and its coordinate lines tagged, so that typing writes into it.
// A block without room for one more record at its longest is refused first
// with BlockRoomError, and nothing changes.
void Button1Click(Editor& editor);

// Delete: removes the selected checkpoint's record and entry; with automatic
// renumbering on, renumbers and selects the entry that took its place. Does
// nothing while the Start entry is selected.
void Button2Click(Editor& editor);

// Recalculation: renumbers, unless automatic renumbering is on, when it
// only says so.
void Button3Click(Editor& editor);

// Captions 1, 2, 3 ... for the entries after the Start entry, record numbers
// 0, 1, 2 ... in block order, and the count line set to the number of records.
void renumberCheckpoints(Editor& editor);

}  // namespace pennaril
