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
//
// Saved over the file opened (FilePath), the file is first compared with the
// bytes read at Open or written by the last save. When another program
// changed it and the mission's block there is still the block as it was read,
// the edited block goes into the file as it is now, every other change kept,
// and the notice says so; when the block itself changed there, a question
// tells how (in the words of the changes window) and offers to put this edit
// in place of it, the rest of the file as it is now (Ok), or to write nothing
// (Cancel: returns false). A file no longer there is written anew, the whole
// file as the window has it, and the notice says it was not there. A file
// whose mission block is gone refuses the save (FileChangedSinceReadError).
// The save itself then replaces only the version just read. Returns whether
// the file was written. A save that fails leaves FileLines, BlockEnd and
// FileChanges as they were, so that no later save writes what this one could not.
bool saveToPath(Editor& editor, const std::string& path);

// The Save command. While a value typed into the selected entry is no
// number (saveRefusal), it shows that warning instead and writes nothing.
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
// Returns whether the file was written (saveToPath).
bool saveToTarget(Editor& editor, const SaveTarget& target);

enum class PromptOutcome { GoOn, Stop };

// After the closing head: asks whether to save a pending change. Yes saves
// to the file chosen in the save dialog and empties the three document
// lists; Cancel, or Yes with the dialog cancelled, stops the command.
// `refusal` is the saveRefusal of the entry selected before the closing
// head emptied the fields; with one, Yes shows it and stops the command,
// before any dialog.
PromptOutcome saveChangesPrompt(Editor& editor, const std::optional<std::string>& refusal);

}  // namespace pennaril
