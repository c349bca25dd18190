// Open and the mission switch: loading the script file, cutting out the
// block of the mission the mission box shows and listing its checkpoints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "script/script_document.h"

namespace pennaril {

// Sets MissionLabel from the mission box's text when it names one of the ten
// missions exactly; typed text that names none keeps the previous label.
void takeMissionLabelFromBoxText(ScriptDocument& document, const ComboBoxModel& missionBox);

// Open, from the chosen file on: sets the control states, loads the file,
// cuts the block of the mission the box shows and lists its checkpoints.
void openScriptFile(Editor& editor, const std::string& path);

// Open as the window opens a file: when the mission's block can be found on
// the file's raw bytes (BlockInFile), only that block is decoded and
// FileLines holds it alone, the file as read kept beside it (Around) for
// Save and for the whole file's lines when they are needed; every other
// file takes openScriptFile. Either way the window shows the same, and
// saving writes the same bytes.
void openScriptFileForBlock(Editor& editor, const std::string& path);

// Open of a file that has no path, such as standard input: its whole bytes
// are given, and `name` stands for the file.
void openScriptBytes(Editor& editor, std::string_view bytes, const std::string& name);

// Open of a file of which only the mission's block was read (BlockInFile):
// FileLines holds that block alone, so that writing back puts the edited
// block in its place, and the caller writes it into the whole file.
// `version` is the version of the file read (BlockInFile::version), none
// for bytes that came from no file.
void openScriptBlock(Editor& editor, const std::string& path, LineList block,
                     const std::optional<FileVersion>& version = std::nullopt);

// The mission switch: the user picked a mission in the mission box. With a
// pending change it asks first whether to save: Yes saves and switches, No
// switches and drops the edits, Cancel keeps the current mission.
void ComboBox3Click(Editor& editor);

}  // namespace pennaril
