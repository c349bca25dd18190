// The main window's own handlers: start-up, the closing head and the
// commands Open and Close file, closing the window and the Donate button.
#pragma once

#include "editor/editor_state.h"
#include "editor/saving.h"

namespace pennaril {

// Start-up, in order: settings and languages, the language's texts, the
// dialogs, the mode box and the mission box. Stops at the first error; what
// was set before stays.
void FormCreate(Editor& editor);

// The first steps of Open, Create, Close file and closing the window: no
// entry selected, no line tagged, the settings group greyed and disabled
// with Delete, the angle group greyed, the four fields empty.
void closingHead(Editor& editor);

// The closing head, then the question whether to save a pending change.
// When the command stops there (Cancel, the save dialog cancelled, Yes
// refused for values of the selected entry that are no number, a save
// that failed) the selection, tags, fields and their states are put back
// as they were before the command, so that the user goes on where they were.
PromptOutcome closeCurrentBlock(Editor& editor);

// Open: the closing head, the question whether to save, the open dialog,
// then the chosen file.
void N2Click(Editor& editor);

// Opens `path` as Open does once a file was chosen, and puts it first among
// the recent files when it could be read.
void openFileRememberingIt(Editor& editor, const std::string& path);

// Close file: the closing head and the question whether to save, then the
// window as at start with empty lists.
void N4Click(Editor& editor);

// The window is closing: the closing head and the question whether to save.
// Returns whether it may close.
bool FormClose(Editor& editor);

// Undo and Redo of the changes to the block (the Edit menu, Ctrl+Z, Ctrl+Y).
void N7Click(Editor& editor);
void N8Click(Editor& editor);

// The user entered value field `field`: what is typed there is a new step.
void ValueFieldEnter(Editor& editor);

// The mode box has one entry; choosing it does nothing.
inline void ComboBox2Click(Editor&) {}

// Donate: asks the desktop to show the donation page.
void Button5Click(Editor& editor);

}  // namespace pennaril
