// The editor's state: the variables every handler reads and writes, and the
// model of the main window's controls. Created at start-up; commands only
// empty and refill it.
#pragma once

#include <string>

#include "edit_history.h"
#include "form_model.h"
#include "line_list.h"
#include "user_interface.h"

namespace pennaril {

// The point of the route map being dragged: its entry and the values the
// fields showed when the drag began.
struct PointDrag {
  bool active = false;
  int entry = -1;
  std::string x, y, z;
};

struct Editor {
  explicit Editor(UserInterface& userInterface) : ui(userInterface) {}

  // The whole script file, as loaded or as last written back; empty when no file is open.
  LineList FileLines;
  // The working copy of the current mission block, from its label line to its end line.
  LineList BlockLines;
  // The block as last cut out, created or saved; a pending change is a difference from it.
  LineList SnapshotLines;
  // The label line of the current mission, ":Label33" and the number.
  std::string MissionLabel;
  // Where the block lies in FileLines: its label line (-1 when not found) and its end line.
  int BlockStart = 0;
  int BlockEnd = 0;
  // Whether the last cut-out found the whole block, label line to end line,
  // so that BlockStart..BlockEnd designate the lines BlockLines came from.
  bool BlockWhole = false;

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

  // The file the block belongs to: the one opened, or last saved to; empty
  // with no file. NewBlock: the block was made by Create and not yet saved.
  std::string FilePath;
  bool NewBlock = false;
  // The folder of the file last opened or saved, where the save dialog opens after Create.
  std::string LastFolder;
  // The changes to the block that Undo and Redo step through.
  EditHistory History;
  // The window keeps the recent files in the settings file; the
  // command-line tool leaves the settings alone.
  bool KeepsRecentFiles = false;
  // A settings file that cannot be written is reported once.
  bool SettingsWriteReported = false;

  // The folder that holds the program, its settings file and its "languages".
  std::string ProgramFolder;
  // The lines of the settings file, read at start-up and written back whole.
  LineList SettingsList;
  // The lines of the current language file, and where they were read from.
  LineList LanguageList;
  std::string LanguageFilePath;
  // Scratch list for reading each language file's display name at start-up.
  LineList LanguageProbeList;
  // The file names of the language files, one per entry of the language box.
  LineList LanguageFileNames;
  // What the language box showed when its list was last opened.
  std::string LanguageTextAtDropDown;

  // Texts of the current language, copied when the language is applied.
  std::string StartCaption;      // the Start entry of the checkpoint list
  std::string CheckpointPrefix;  // put before the number of every other entry
  std::string MB_CheckpParam_Text;
  std::string MB_Recalculation_Text1;
  std::string MB_Recalculation_Text2;
  std::string MB_SaveChanges_Text;
  std::string MB_Saved_Text;
  std::string MB_SavingFile_Text;
  std::string MB_Replace_Text;
  std::string MB_FileMissing_Text;
  std::string MB_SettingsNotWritten_Text;

  // The route map's point being dragged, while one is.
  PointDrag Drag;

  FormModel Form1;
  UserInterface& ui;
};

}  // namespace pennaril
