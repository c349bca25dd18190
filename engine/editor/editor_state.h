// The editor's state: the variables the handlers read and write, in parts
// that stand alone, and the model of the main window's controls. Created at
// start-up; commands only empty and refill it. A handler takes the parts it
// needs, or the whole Editor when it runs a command across them.
#pragma once

#include <string>

#include "editor/edit_history.h"
#include "editor/form_model.h"
#include "editor/user_interface.h"
#include "script/script_document.h"
#include "text/line_list.h"

namespace pennaril {

// The entry selected and the values of the lines tagged for it.
struct EntrySelection {
  // The entry taken as selected: its list position minus 1 (-1 for the
  // Start entry, -2 for none); set when the pointer enters the list.
  int SelectedNumber = 0;
  // The list position of the entry the last selection accepted.
  int SelectedIndex = 0;
  // The value texts, without sign, of the lines tagged last.
  std::string XValue;
  std::string YValue;
  std::string ZValue;
  std::string AngleValue;
};

// Texts of the current language, copied when the language is applied.
struct LanguageTexts {
  std::string StartCaption;      // the Start entry of the checkpoint list
  std::string CheckpointPrefix;  // put before the number of every other entry
  std::string MB_CheckpParam_Text;
  std::string MB_ValueNoNumber_Text;  // "%1" the field's label, "%2" its text
  std::string MB_Recalculation_Text1;
  std::string MB_Recalculation_Text2;
  std::string MB_SaveChanges_Text;
  std::string MB_Saved_Text;
  // Saved over a file another program changed elsewhere meanwhile, or one
  // that was no longer there; the question when the mission's block itself
  // changed there ("%s" the file's name), and the offer that follows the
  // changes.
  std::string MB_SavedKeepingOthers_Text;
  std::string MB_SavedAnew_Text;
  std::string MB_BlockChangedOutside_Text;
  std::string MB_PutEditInPlace_Text;
  std::string MB_SavingFile_Text;
  std::string MB_Replace_Text;
  std::string MB_IntoScript_Text;
  std::string MB_FileMissing_Text;
  std::string MB_SettingsNotWritten_Text;
};

// The program's folder and its settings file.
struct ProgramSettings {
  // Whether a save over the file opened that another program changed since
  // keeps that program's changes, asking when they touch the mission's block
  // (the windows), or is refused (the command line, which reads and writes
  // in one go).
  bool SaveKeepsOutsideChanges = true;
  // The folder that holds the program, its settings file and its "languages".
  std::string ProgramFolder;
  // Where start-up found the settings file and the language files (see
  // locateSettings); empty, the program folder's are meant.
  std::string SettingsFile;
  std::string LanguagesFolder;
  // The lines of the settings file, read at start-up and written back whole.
  LineList SettingsList;
  // The window keeps the recent files in the settings file; the
  // command-line tool leaves the settings alone.
  bool KeepsRecentFiles = false;
  // A settings file that cannot be written is reported once.
  bool SettingsWriteReported = false;
};

// The language files and the language box's list of them.
struct LanguageFiles {
  // The lines of the current language file, and where they were read from.
  LineList LanguageList;
  std::string LanguageFilePath;
  // Scratch list for reading each language file's display name at start-up.
  LineList LanguageProbeList;
  // The file names of the language files, one per entry of the language box.
  LineList LanguageFileNames;
  // What the language box showed when its list was last opened.
  std::string LanguageTextAtDropDown;
};

// The point of the route map being dragged: its entry and the values the
// fields showed when the drag began.
struct PointDrag {
  bool active = false;
  int entry = -1;
  std::string x, y, z;
};

struct Editor {
  explicit Editor(UserInterface& userInterface) : ui(userInterface) {}

  // The script file, its mission block and where it lies.
  ScriptDocument Document;
  // The selected entry and its tagged values.
  EntrySelection Selection;
  // The changes to the block that Undo and Redo step through.
  EditHistory History;
  // The texts of the current language.
  LanguageTexts Texts;
  // The language files.
  LanguageFiles Languages;
  // The program's folder and settings.
  ProgramSettings Settings;
  // The route map's point being dragged, while one is.
  PointDrag Drag;

  FormModel Form1;
  UserInterface& ui;
};

}  // namespace pennaril
