// The script file and its mission block: cutting the block of the current
// mission out of the file, the pending-change test, Open and the mission switch.
#pragma once

#include <string>
#include <string_view>

#include "editor_state.h"

namespace pennaril {

// Cuts the block labelled MissionLabel out of FileLines into BlockLines and
// sets BlockStart and BlockEnd. The label is found whatever its letter case;
// the end line must match exactly. A missing label raises ListIndexError(-1),
// a file that ends first ListIndexError(line count), and no end line within
// the search BlockCutOutError, as does another mission's label line (in any
// letter case) before the end line: every block ends with the same end line,
// so a block that lacks its own would otherwise take the next one's.
// BlockLines then stays empty. A missing label in a file that looks like
// UTF-16 without a byte-order mark says so.
void cutOutBlock(Editor& editor);

// Whether the block differs from the snapshot taken when it was last cut
// out, created or saved. Callers remove the line tags first.
bool hasPendingChange(const Editor& editor);

// Sets MissionLabel from the mission box's text when it names one of the ten
// missions exactly; typed text that names none keeps the previous label.
void takeMissionLabelFromBoxText(Editor& editor);

// Open, from the chosen file on: sets the control states, loads the file,
// cuts the block of the mission the box shows and lists its checkpoints.
void openScriptFile(Editor& editor, const std::string& path);

// Open of a file that has no path, such as standard input: its whole bytes
// are given, and `name` stands for the file.
void openScriptBytes(Editor& editor, std::string_view bytes, const std::string& name);

// Open of a file of which only the mission's block was read (BlockInFile):
// FileLines holds that block alone, so that writing back puts the edited
// block in its place, and the caller writes it into the whole file.
void openScriptBlock(Editor& editor, const std::string& path, LineList block);

// The mission switch: the user picked a mission in the mission box. With a
// pending change it asks first whether to save: Yes saves and switches, No
// switches and drops the edits, Cancel keeps the current mission.
void ComboBox3Click(Editor& editor);

}  // namespace pennaril
