// Putting the edited block back into the whole file and saving it, the Save
// command, and the question whether to save a pending change that Open,
// Create, Close file, the mission switch and closing the window ask first.
#pragma once

#include <optional>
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
// was saved.
void saveToPath(Editor& editor, const std::string& path);

// The Save command. While a value typed into the selected entry is no
// number (saveRefusal), it shows that warning instead and writes nothing.
void N3Click(Editor& editor);

// Whether the block, its tags set aside, differs from its snapshot.
bool hasPendingChangeApartFromTags(const ScriptDocument& document);

// Asks whether to save the pending change: Yes, No or Cancel.
MessageAnswer askToSaveChanges(Editor& editor);

// Asks for the file to save to; the dialog keeps the name last chosen.
std::optional<std::string> chooseSaveTarget(Editor& editor);

enum class PromptOutcome { GoOn, Stop };

// After the closing head: asks whether to save a pending change. Yes saves
// to the file chosen in the save dialog and empties the three document
// lists; Cancel, or Yes with the dialog cancelled, stops the command.
// `refusal` is the saveRefusal of the entry selected before the closing
// head emptied the fields; with one, Yes shows it and stops the command,
// before any dialog.
PromptOutcome saveChangesPrompt(Editor& editor, const std::optional<std::string>& refusal);

}  // namespace pennaril
