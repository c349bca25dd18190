// The settings file and the language files: reading them at start-up,
// applying a language's texts to the window, and switching the language.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace pennaril {

inline constexpr std::string_view kSettingsFileName = "settings.ini";
inline constexpr std::string_view kLanguagesFolder = "languages";

// Reads the settings and the current language, fills the language box with
// the display names of all language files and ticks the check box from the
// settings. Stops with FileOpenError at the first file that cannot be read.
void readSettingsAndLanguages(Editor& editor);

// Puts the current language's texts on the window and into the message texts.
void applyLanguage(Editor& editor);

// The language box's list opens: remembers what the box shows.
void ComboBox1DropDown(Editor& editor);

// The user picked a language: stores it in the settings file, reads it and
// applies it. Picking the language the box showed does nothing.
void ComboBox1Click(Editor& editor);

// Writes the settings file. When a value (a recent file's path) does not fit
// the file's encoding, the file is written as UTF-8 with a byte-order mark
// from then on. Raises FileCreateError when it cannot be written.
void saveSettingsFile(ProgramSettings& program);

// The same for what the user did not ask to store (recent files): a file
// that cannot be written is reported once, and the program goes on.
void saveSettingsReportingOnce(Editor& editor);

// The automatic renumbering option changed: stores it in the settings file.
void CheckBox1Click(Editor& editor);

// The dialogs' filter from the language's name for text files.
void setDialogFilters(Editor& editor);

// The path of the language file `fileName` in the program folder's
// "languages". A name that is no plain file name (a folder in it, or "."
// or "..") raises FileOpenError for that path: it is never read.
std::string languageFilePath(const ProgramSettings& program, const std::string& fileName);

}  // namespace pennaril
