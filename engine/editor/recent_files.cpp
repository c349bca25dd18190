/*
 * Keeps a short list of paths in numbered settings keys and opens files by path. Each change reads
 * the list from the settings, edits that copy and writes it back, so no second list has to be kept
 * in step. Both ways of opening first settle the current block, and the user can stop them there.
 */
#include "editor/recent_files.h"

#include <algorithm>

#include "editor/main_window.h"
#include "editor/settings_and_languages.h"
#include "script/script_document.h"
#include "text/file_names.h"
#include "text/text_compare.h"

namespace pennaril {

namespace {

std::string recentKey(int k) {
  return "RecentFile" + std::to_string(k + 1);
}

void storeRecentFiles(Editor& editor, const std::vector<std::string>& files) {
  if (files == recentFiles(editor.Settings)) return;
  // Every key is written, so a shorter list leaves no old paths behind: with 3 files, RecentFile4
  // to RecentFile8 become empty.
  for (int k = 0; k < kRecentFiles; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    editor.Settings.SettingsList.setValue(recentKey(k),
                                          i < files.size() ? files[i] : std::string());
  }
  saveSettingsReportingOnce(editor);
}

void forgetRecentFile(Editor& editor, const std::string& path) {
  if (!editor.Settings.KeepsRecentFiles) return;
  std::vector<std::string> files = recentFiles(editor.Settings);
  std::erase(files, path);
  storeRecentFiles(editor, files);
}

}  // namespace

std::vector<std::string> recentFiles(const ProgramSettings& program) {
  std::vector<std::string> files;
  for (int k = 0; k < kRecentFiles; ++k) {
    std::string path = program.SettingsList.value(recentKey(k));
    // Gaps and repeats are skipped, so a position in the result can differ from the key's number.
    if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) {
      files.push_back(std::move(path));
    }
  }
  return files;
}

void rememberRecentFile(Editor& editor, const std::string& path) {
  if (!editor.Settings.KeepsRecentFiles) return;
  std::vector<std::string> files = recentFiles(editor.Settings);
  // Erasing first moves a known path to the front instead of listing it twice; a new path on a
  // full list makes 9, and the oldest is cut.
  std::erase(files, path);
  files.insert(files.begin(), path);
  if (files.size() > static_cast<std::size_t>(kRecentFiles)) files.resize(kRecentFiles);
  storeRecentFiles(editor, files);
}

void openNamedFile(Editor& editor, const std::string& path) {
  if (closeCurrentBlock(editor) == PromptOutcome::Stop) return;
  editor.Form1.OpenDialog1.FileName = path;
  openFileRememberingIt(editor, path);
}

void openRecentFile(Editor& editor, int index) {
  const std::vector<std::string> files = recentFiles(editor.Settings);
  if (index < 0 || index >= static_cast<int>(files.size())) return;
  // The path is fixed before the current block is closed, since a save there may reorder the
  // recent files.
  const std::string path = files[static_cast<std::size_t>(index)];
  if (closeCurrentBlock(editor) == PromptOutcome::Stop) return;
  if (!fileExists(path)) {
    editor.ui.showMessage(replaceAll(editor.Texts.MB_FileMissing_Text, "%s", path),
                          editor.Languages.LanguageList.value("MB_Attention"), MessageIcon::Warning,
                          MessageButtons::Ok);
    forgetRecentFile(editor, path);
    return;
  }
  editor.Form1.OpenDialog1.FileName = path;
  openFileRememberingIt(editor, path);
}

}  // namespace pennaril
