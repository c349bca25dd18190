// Putting the edited block back into the whole file and saving it, the Save
// command, and the question whether to save a pending change that Open,
// Create, Close file, the mission switch and closing the window ask first.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace pennaril {

// Replaces the block's old lines in FileLines by BlockLines and moves
// BlockEnd to the block's new last line. A block that was not cut out whole
// is refused before FileLines changes: a missing label with ListIndexError(-1),
// a missing end line with BlockCutOutError.
void writeBack(ScriptDocument& document);

// Writes to `path`: FileLines with the block put back, in the encoding it was
// read in, or the block alone in the ANSI code page when no file is open.
// The block is then no longer pending, and the user is told that the file
// was saved. A save that fails leaves FileLines, BlockEnd and FileChanges
// as they were, so that no later save writes what this one could not.
void saveToPath(Editor& editor, const std::string& path);

// The Save command. While a value of the selected entry is no number
// (selectedValuesCanBeSaved), it shows the incomplete-values warning instead
// and writes nothing.
void N3Click(Editor& editor);

// Whether the block, its tags set aside, differs from its snapshot.
bool hasPendingChangeApartFromTags(const ScriptDocument& document);

// Asks whether to save the pending change: Yes, No or Cancel.
MessageAnswer askToSaveChanges(Editor& editor);

// The file chosen to save to, and whether the block goes into the script it
// holds (saveIntoScript) rather than replacing it whole.
struct SaveTarget {
  std::string path;
  bool intoScript = false;
};

// Asks for the file to save to; the dialog keeps the name last chosen.
// Another file that exists is replaced only when the user says so. When the
// block belongs to no file and the chosen one holds a script, the question
// names the file and the block's mission: Yes puts the block into the
// script in that mission's place, No replaces the whole file, Cancel saves
// nothing. For any other file that exists, No shows the dialog again.
std::optional<SaveTarget> chooseSaveTarget(Editor& editor);

// Saves to the target chosen: into the script it holds, or the whole file.
void saveToTarget(Editor& editor, const SaveTarget& target);

enum class PromptOutcome { GoOn, Stop };

// After the closing head: asks whether to save a pending change. Yes saves
// to the file chosen in the save dialog and empties the three document
// lists; Cancel, or Yes with the dialog cancelled, stops the command.
// `valuesCanBeSaved` tells whether the entry selected before the closing
// head held values that may be saved; when not, Yes shows the
// incomplete-values warning and stops the command, before any dialog.
PromptOutcome saveChangesPrompt(Editor& editor, bool valuesCanBeSaved);

}  // namespace pennaril
