// The files opened or saved last, newest first, kept in the settings file
// as RecentFile1 to RecentFile8, and opening a file by its name: from the
// recent files, the command line or a file dropped on the window.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace pennaril {

inline constexpr int kRecentFiles = 8;

std::vector<std::string> recentFiles(const ProgramSettings& program);

// Puts `path` first; the settings file is written when the list changed.
void rememberRecentFile(Editor& editor, const std::string& path);

// Open's steps without the dialog, for a file named on the command line or
// dropped on the window: the closing head and the question whether to save,
// then the file. A file that cannot be read stops with Open's error.
void openNamedFile(Editor& editor, const std::string& path);

// Opens recent file `index` (0 is the newest) as openNamedFile does; a file
// that no longer exists is said so and dropped from the recent files.
void openRecentFile(Editor& editor, int index);

}  // namespace pennaril
