// The settings file and the language files: reading them at start-up,
// applying a language's texts to the window, and switching the language.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace pennaril {

inline constexpr std::string_view kSettingsFileName = "settings.ini";
inline constexpr std::string_view kLanguagesFolder = "languages";
// An installed program's shared files, from the folder of its binary.
inline constexpr std::string_view kSharedFolder = "../share/pennaril";
// The folder of the user's settings file in the user's configuration folder.
inline constexpr std::string_view kUserSettingsFolder = "Pennaril";

// The folders a user's settings go to: $XDG_CONFIG_HOME and $HOME, as UTF-8;
// empty when unset.
struct UserFolders {
  std::string configHome;
  std::string home;
};

// This process's user folders, from its environment.
UserFolders userFoldersOfThisProcess();

// Where the program keeps its settings and reads its languages.
struct SettingsLocation {
  std::string settingsFile;
  std::string languagesFolder;
  // The shared settings the user's file is made from the first time; empty
  // when the settings file is the program folder's own.
  std::string defaultSettingsFile;
};

// A program folder that holds a settings file keeps it there, with
// "languages" beside it: a program unpacked anywhere, on Windows, and a build.
// Without one, an installed program (its ../share/pennaril holds the default
// settings file) reads its languages from ../share/pennaril/languages and
// keeps the settings in CONFIG/Pennaril/settings.ini, CONFIG being
// $XDG_CONFIG_HOME when that is an absolute path, else $HOME/.config; with
// neither, the shared default is read and cannot be written. Anything else
// means the program folder, whose missing settings file start-up reports.
SettingsLocation locateSettings(const std::string& programFolder, const UserFolders& user);

// The file start-up reads: the settings file, which is made from the
// default first when it is missing, its folder too. When it cannot be made,
// the default is read; changes still go to the settings file, and the
// failure to write them is reported then.
std::string settingsFileToRead(const SettingsLocation& location);

// Finds the settings and the languages (locateSettings with this process's
// user folders), reads the settings and the current language, fills the language box with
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

// The path of the language file `fileName` in the languages folder (the
// program folder's "languages" until start-up has found it). A name that is no plain file name (a
// folder in it, or "." or "..") raises FileOpenError for that path: it is never read.
std::string languageFilePath(const ProgramSettings& program, const std::string& fileName);

}  // namespace pennaril
