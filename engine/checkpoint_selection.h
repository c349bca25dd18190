// Selecting an entry of the checkpoint list: the entry being left must have
// complete values; the new entry's coordinate lines (and the Start entry's
// angle line) are tagged and their values shown in the fields.
#pragma once

#include <vector>

#include "editor_state.h"

namespace pennaril {

// The pointer enters the list: the selected entry is the one about to be left.
void ListBox1MouseEnter(Editor& editor);

// The user selected another entry (ListBox1.ItemIndex). A refused selection
// puts the entry being left back and shows the warning.
void ListBox1Click(Editor& editor);

// The number lines of the records numbered `number`, in block order.
std::vector<int> findRecordsOfNumber(const LineList& block, int number);

// Fills the X, Y and Z fields from the records numbered `number` and tags
// their coordinate lines, as a click on their entry does.
void fillAndTagRecords(Editor& editor, int number);

// A field counts as complete when it is neither empty nor only a minus sign.
bool isComplete(const EditModel& field);

}  // namespace pennaril
