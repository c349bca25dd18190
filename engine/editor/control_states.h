// Control states that several commands set alike.
#pragma once

#include "editor/form_model.h"

namespace pennaril {

// A block is open and nothing is selected (after Open, Create and Save): the
// checkpoint group and its commands usable, the settings group greyed and
// disabled with Delete, the angle group greyed.
void showBlockWithoutSelection(FormModel& form);

// No file or block open (after Close file, or once the save-changes prompt
// has saved and emptied the lists): the checkpoint group and all its
// commands off and greyed, the settings group too.
void showNoDocument(FormModel& form);

// Empties X, Y, Z and the angle; none of them then holds the user's typing.
void emptyValueFields(FormModel& form);

}  // namespace pennaril
