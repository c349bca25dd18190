/*
 * Loads the settings and the chosen language from the program folder and puts the language's texts
 * on the form. readSettingsAndLanguages fills LanguageList, which applyLanguage and
 * setDialogFilters read, so it has to run before them. The entries of ComboBox1 and
 * LanguageFileNames share one order, so the index of a picked entry leads to its file name.
 * Picking another language saves the choice, reloads LanguageList and renews the captions;
 * CheckBox1Click saves its setting the same way.
 */
#include "settings_and_languages.h"

#include <algorithm>
#include <filesystem>

#include "busy_cursor.h"
#include "checkpoint_list.h"
#include "errors.h"
#include "file_path.h"
#include "text_compare.h"

namespace pennaril {

namespace fs = std::filesystem;

namespace {

std::string settingsPath(const Editor& editor) {
  return utf8FromPath(pathFromUtf8(editor.ProgramFolder) / kSettingsFileName);
}

fs::path languagesFolder(const Editor& editor) {
  return pathFromUtf8(editor.ProgramFolder) / kLanguagesFolder;
}

// The names in the program folder's "languages" that match "*.ini", folders
// and hidden files included, sorted by name.
std::vector<std::string> languageFileNames(const Editor& editor) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code the iterator does not throw on a folder it cannot open: the loop is skipped
  // and the list stays empty. A failure part way keeps the names found so far.
  for (fs::directory_iterator it(languagesFolder(editor), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = utf8FromPath(it->path().filename());
    // The length test comes first because size() - 4 would wrap around for a shorter name and make
    // substr throw.
    if (name.size() >= 4 &&
        sameTextIgnoringCase(std::string_view(name).substr(name.size() - 4), ".ini")) {
      names.push_back(name);
    }
  }
  // Directory order is unspecified. The sort compares bytes, so "Z.ini" comes before "a.ini".
  std::sort(names.begin(), names.end());
  return names;
}

// The language's text for `key`, for a group box caption: one blank each side.
std::string groupCaption(const Editor& editor, std::string_view key) {
  return " " + editor.LanguageList.value(key) + " ";
}

}  // namespace

// Joins a language file name to the languages folder and throws FileOpenError when the name could
// lead out of it. Both the stored setting and the names found in the folder pass through here.
std::string languageFilePath(const Editor& editor, const std::string& fileName) {
  const fs::path folder = languagesFolder(editor);
  // No folder, no drive ("C:English.ini") and no stream ("English.ini:x"): a
  // colon is no part of a plain file name on Windows, so it is refused everywhere.
  const bool plainName =
      fileName != "." && fileName != ".." && fileName.find_first_of("/\\:") == std::string::npos;
  if (!plainName) {
    // Joined as text: a drive in the name would otherwise replace the folder.
    throw FileOpenError(utf8FromPath(folder / "") + fileName,
                        "A language must be a file name inside the folder \"languages\"");
  }
  return utf8FromPath(folder / pathFromUtf8(fileName));
}

void readSettingsAndLanguages(Editor& editor) {
  // The settings come first because their "Language" value names the language file to load.
  editor.SettingsList.loadFromFile(settingsPath(editor));
  editor.LanguageFilePath = languageFilePath(editor, editor.SettingsList.value("Language"));
  editor.LanguageList.loadFromFile(editor.LanguageFilePath);

  ComboBoxModel& box = editor.Form1.ComboBox1;
  box.Text = editor.LanguageList.value("Text");
  box.Items.clear();
  box.ItemIndex = -1;
  std::vector<std::string> names = languageFileNames(editor);
  // Without any language file the box still gets one, empty, entry.
  if (names.empty()) names.emplace_back();
  // The file names go into both lists in the same order before the loop below replaces the box's
  // entries with display names. ComboBox1Click relies on that shared index.
  box.Items = names;
  editor.LanguageFileNames.clear();
  for (const auto& name : names) editor.LanguageFileNames.add(name);

  for (auto& entry : box.Items) {
    // Each entry goes in as a file name and comes out as that file's "Text" value. The separate
    // probe list leaves the active language in LanguageList untouched.
    editor.LanguageProbeList.loadFromFile(languageFilePath(editor, entry));
    entry = editor.LanguageProbeList.value("Text");
  }

  // Only the exact text "true" ticks the box. Checked has to be set before the handler runs,
  // because the handler writes the box's state back to the settings file.
  if (editor.SettingsList.value("CheckpointsRecalculation") == "true") {
    editor.Form1.CheckBox1.Checked = true;
    CheckBox1Click(editor);
  }
}

void applyLanguage(Editor& editor) {
  FormModel& form = editor.Form1;
  const LineList& texts = editor.LanguageList;
  form.Caption = texts.value("Window");
  form.N1.Caption = texts.value("Create");
  form.N2.Caption = texts.value("Open");
  form.N3.Caption = texts.value("Save");
  form.N4.Caption = texts.value("CloseFile");
  form.GroupBox1.Caption = groupCaption(editor, "Checkpoints");
  form.GroupBox2.Caption = groupCaption(editor, "Language");
  form.GroupBox3.Caption = groupCaption(editor, "CheckpointSettings");
  form.GroupBox4.Caption = groupCaption(editor, "Coordinates");
  form.GroupBox5.Caption = groupCaption(editor, "TurningAngle");
  form.Button1.Caption = texts.value("Add");
  form.Button2.Caption = texts.value("Delete");
  form.Button3.Caption = texts.value("Recalculation");
  form.Button4.Caption = texts.value("About");
  form.CheckBox1.Caption = texts.value("AutoRecalculating");
  editor.StartCaption = texts.value("Start");
  // The blank is part of the prefix, so a text "Point" and position 3 give "Point 3".
  editor.CheckpointPrefix = texts.value("Checkpoint") + " ";
  editor.MB_CheckpParam_Text = texts.value("MB_CheckpParam_Text");
  editor.MB_Recalculation_Text1 = texts.value("MB_Recalculation_Text1");
  editor.MB_Recalculation_Text2 = texts.value("MB_Recalculation_Text2");
  editor.MB_SaveChanges_Text = texts.value("MB_SaveChanges_Text");
  editor.MB_Saved_Text = texts.value("MB_Saved_Text");
  editor.MB_SavingFile_Text = texts.value("MB_SavingFile_Text");
}

void setDialogFilters(Editor& editor) {
  // The part before the bar is the name shown in the dialog, the part after it the file pattern.
  const std::string filter = editor.LanguageList.value("TextFiles") + " (*.txt)|*.txt";
  editor.Form1.OpenDialog1.Filter = filter;
  editor.Form1.SaveDialog1.Filter = filter;
}

void ComboBox1DropDown(Editor& editor) {
  // Remembers the shown language so that ComboBox1Click can tell a real change from picking the
  // same entry again.
  editor.LanguageTextAtDropDown = editor.Form1.ComboBox1.Text;
}

void ComboBox1Click(Editor& editor) {
  ComboBoxModel& box = editor.Form1.ComboBox1;
  const int n = box.ItemIndex;
  // An index of -1 means that nothing is selected.
  if (n < 0 || n >= static_cast<int>(box.Items.size())) return;
  if (box.Items[static_cast<std::size_t>(n)] == editor.LanguageTextAtDropDown) return;
  BusyCursor busy(editor.ui);
  // The settings keep the file name, not the display name in the box.
  editor.SettingsList.setValue("Language", editor.LanguageFileNames[n]);
  editor.SettingsList.saveToFile(settingsPath(editor));
  editor.LanguageFilePath = languageFilePath(editor, editor.SettingsList.value("Language"));
  editor.LanguageList.loadFromFile(editor.LanguageFilePath);
  applyLanguage(editor);

  ComboBoxModel& mode = editor.Form1.ComboBox2;
  const std::string modeName = editor.LanguageList.value("CannonballRun");
  // Entry 0 must exist before it is assigned; any further entries keep their text.
  if (mode.Items.empty()) mode.Items.emplace_back();
  mode.Items[0] = modeName;
  mode.Text = modeName;

  // The captions follow the new language, numbered by position.
  ListBoxModel& list = editor.Form1.ListBox1;
  // Item 0 is the start and the rest count from 1: three items become the start caption, then the
  // prefix with 1 and with 2. A shorter list is left alone.
  if (list.Items.size() >= 2) {
    setItemCaption(list, 0, editor.StartCaption);
    for (std::size_t i = 1; i < list.Items.size(); ++i) {
      setItemCaption(list, static_cast<int>(i), editor.CheckpointPrefix + std::to_string(i));
    }
  }
  setDialogFilters(editor);
}

void CheckBox1Click(Editor& editor) {
  // Stores the same word "true" that readSettingsAndLanguages compares with.
  editor.SettingsList.setValue("CheckpointsRecalculation",
                               editor.Form1.CheckBox1.Checked ? "true" : "false");
  editor.SettingsList.saveToFile(settingsPath(editor));
}

}  // namespace pennaril
