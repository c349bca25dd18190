#include "editor/settings_and_languages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "editor/busy_cursor.h"
#include "editor/checkpoint_selection.h"
#include "editor/window_texts.h"
#include "script/checkpoint_list.h"
#include "text/errors.h"
#include "text/file_path.h"
#include "text/safe_file.h"
#include "text/text_compare.h"

#ifdef _WIN32
#include "text/windows_text.h"
#endif

namespace pennaril {

namespace fs = std::filesystem;

namespace {

std::string settingsPath(const ProgramSettings& program) {
  if (!program.SettingsFile.empty()) return program.SettingsFile;
  return utf8FromPath(pathFromUtf8(program.ProgramFolder) / kSettingsFileName);
}

fs::path languagesFolder(const ProgramSettings& program) {
  if (!program.LanguagesFolder.empty()) return pathFromUtf8(program.LanguagesFolder);
  return pathFromUtf8(program.ProgramFolder) / kLanguagesFolder;
}

bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// An absolute folder named by the environment, or an empty path.
fs::path absoluteFolder(const std::string& name) {
  const fs::path folder = pathFromUtf8(name);
  return !name.empty() && folder.is_absolute() ? folder : fs::path();
}

// The names in the program folder's "languages" that match "*.ini", folders
// and hidden files included, sorted by name.
std::vector<std::string> languageFileNames(const ProgramSettings& program) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(languagesFolder(program), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = utf8FromPath(it->path().filename());
    if (name.size() >= 4 &&
        sameTextIgnoringCase(std::string_view(name).substr(name.size() - 4), ".ini")) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The language the settings name cannot be read: the error is shown once,
// then the first language file that can be read is taken (English when
// there is one) and stored in the settings where they can be written.
// Without any, the error stops the start as before.
void startWithAnotherLanguage(Editor& editor, const FileOpenError& error) {
  std::vector<std::string> names = languageFileNames(editor.Settings);
  std::stable_partition(names.begin(), names.end(), [](const std::string& name) {
    return sameTextIgnoringCase(name, "English.ini");
  });
  for (const std::string& name : names) {
    try {
      const std::string path = languageFilePath(editor.Settings, name);
      editor.Languages.LanguageList.loadFromFile(path);
      editor.Languages.LanguageFilePath = path;
    } catch (const FileOpenError&) {
      continue;
    }
    editor.ui.showMessage(errorBoxText(error.what()), "", MessageIcon::Error, MessageButtons::Ok);
    editor.Settings.SettingsList.setValue("Language", name);
    try {
      saveSettingsFile(editor.Settings);
    } catch (const EditorError&) {
      // A settings file that cannot be written: the next start asks again.
    }
    return;
  }
  throw error;
}

// The language's text for `key`, for a group box caption: one blank each side.
std::string groupCaption(const LanguageFiles& languages, std::string_view key) {
  return " " + languages.LanguageList.value(key) + " ";
}

}  // namespace

UserFolders userFoldersOfThisProcess() {
#ifdef _WIN32
  const auto variable = [](const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value != nullptr ? utf8FromWide(value) : std::string();
  };
  return {variable(L"XDG_CONFIG_HOME"), variable(L"HOME")};
#else
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
  };
  return {variable("XDG_CONFIG_HOME"), variable("HOME")};
#endif
}

SettingsLocation locateSettings(const std::string& programFolder, const UserFolders& user) {
  const fs::path folder = pathFromUtf8(programFolder);
  const SettingsLocation own{
      utf8FromPath(folder / kSettingsFileName), utf8FromPath(folder / kLanguagesFolder), {}};
  if (isFile(folder / kSettingsFileName)) return own;
  const fs::path shared = (folder / pathFromUtf8(kSharedFolder)).lexically_normal();
  if (!isFile(shared / kSettingsFileName)) return own;

  SettingsLocation installed;
  installed.languagesFolder = utf8FromPath(shared / kLanguagesFolder);
  installed.defaultSettingsFile = utf8FromPath(shared / kSettingsFileName);
  fs::path config = absoluteFolder(user.configHome);
  if (config.empty()) {
    const fs::path home = absoluteFolder(user.home);
    if (!home.empty()) config = home / ".config";
  }
  installed.settingsFile =
      config.empty() ? installed.defaultSettingsFile
                     : utf8FromPath(config / pathFromUtf8(kUserSettingsFolder) / kSettingsFileName);
  return installed;
}

std::string settingsFileToRead(const SettingsLocation& location) {
  if (location.defaultSettingsFile.empty() ||
      location.settingsFile == location.defaultSettingsFile) {
    return location.settingsFile;
  }
  const fs::path file = pathFromUtf8(location.settingsFile);
  std::error_code error;
  // Whatever stands there is read, and a folder or an unreadable file is reported.
  if (fs::exists(fs::symlink_status(file, error))) return location.settingsFile;
  fs::create_directories(file.parent_path(), error);
  if (!error) fs::copy_file(pathFromUtf8(location.defaultSettingsFile), file, error);
  // Another start may have made it meanwhile.
  if (!isFile(file)) return location.defaultSettingsFile;
  // The user's copy is the user's to write, whatever the default's mode.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                  error);
  return location.settingsFile;
}

std::string languageFilePath(const ProgramSettings& program, const std::string& fileName) {
  const fs::path folder = languagesFolder(program);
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
  const SettingsLocation location =
      locateSettings(editor.Settings.ProgramFolder, userFoldersOfThisProcess());
  editor.Settings.SettingsFile = location.settingsFile;
  editor.Settings.LanguagesFolder = location.languagesFolder;
  editor.Settings.SettingsList.loadFromFile(settingsFileToRead(location));
  try {
    editor.Languages.LanguageFilePath =
        languageFilePath(editor.Settings, editor.Settings.SettingsList.value("Language"));
    editor.Languages.LanguageList.loadFromFile(editor.Languages.LanguageFilePath);
  } catch (const FileOpenError& error) {
    startWithAnotherLanguage(editor, error);
  }

  ComboBoxModel& box = editor.Form1.ComboBox1;
  box.Text = editor.Languages.LanguageList.value("Text");
  box.Items.clear();
  box.ItemIndex = -1;
  std::vector<std::string> names = languageFileNames(editor.Settings);
  // Without any language file the box still gets one, empty, entry.
  if (names.empty()) names.emplace_back();
  box.Items = names;
  editor.Languages.LanguageFileNames.clear();
  for (const auto& name : names) editor.Languages.LanguageFileNames.add(name);

  // A file that cannot be read is listed by its name: it may not stop the start.
  for (auto& entry : box.Items) {
    try {
      editor.Languages.LanguageProbeList.loadFromFile(languageFilePath(editor.Settings, entry));
      entry = editor.Languages.LanguageProbeList.value("Text");
    } catch (const FileOpenError&) {
    }
  }

  if (editor.Settings.SettingsList.value("CheckpointsRecalculation") == "true") {
    editor.Form1.CheckBox1.Checked = true;
    CheckBox1Click(editor);
  }
}

void applyLanguage(Editor& editor) {
  FormModel& form = editor.Form1;
  const LineList& texts = editor.Languages.LanguageList;
  form.Caption = texts.value("Window");
  form.N1.Caption = texts.value("Create");
  form.N2.Caption = texts.value("Open");
  form.N3.Caption = texts.value("Save");
  form.N4.Caption = texts.value("CloseFile");
  form.GroupBox1.Caption = groupCaption(editor.Languages, "Checkpoints");
  form.GroupBox2.Caption = groupCaption(editor.Languages, "Language");
  form.GroupBox3.Caption = groupCaption(editor.Languages, "CheckpointSettings");
  form.GroupBox4.Caption = groupCaption(editor.Languages, "Coordinates");
  form.GroupBox5.Caption = groupCaption(editor.Languages, "TurningAngle");
  form.Button1.Caption = texts.value("Add");
  form.Button2.Caption = texts.value("Delete");
  form.Button3.Caption = texts.value("Recalculation");
  form.Button4.Caption = texts.value("About");
  form.CheckBox1.Caption = texts.value("AutoRecalculating");
  editor.Texts.StartCaption = texts.value("Start");
  editor.Texts.CheckpointPrefix = texts.value("Checkpoint") + " ";
  editor.Texts.MB_CheckpParam_Text = texts.value("MB_CheckpParam_Text");
  editor.Texts.MB_ValueNoNumber_Text = texts.value("MB_ValueNoNumber_Text");
  editor.Texts.MB_Recalculation_Text1 = texts.value("MB_Recalculation_Text1");
  editor.Texts.MB_Recalculation_Text2 = texts.value("MB_Recalculation_Text2");
  editor.Texts.MB_SaveChanges_Text = texts.value("MB_SaveChanges_Text");
  editor.Texts.MB_Saved_Text = texts.value("MB_Saved_Text");
  editor.Texts.MB_SavedKeepingOthers_Text = texts.value("MB_SavedKeepingOthers_Text");
  editor.Texts.MB_SavedAnew_Text = texts.value("MB_SavedAnew_Text");
  editor.Texts.MB_BlockChangedOutside_Text = texts.value("MB_BlockChangedOutside_Text");
  editor.Texts.MB_PutEditInPlace_Text = texts.value("MB_PutEditInPlace_Text");
  editor.Texts.MB_SavingFile_Text = texts.value("MB_SavingFile_Text");
  editor.Texts.MB_Replace_Text = texts.value("MB_Replace_Text");
  editor.Texts.MB_IntoScript_Text = texts.value("MB_IntoScript_Text");
  editor.Texts.MB_FileMissing_Text = texts.value("MB_FileMissing_Text");
  editor.Texts.MB_SettingsNotWritten_Text = texts.value("MB_SettingsNotWritten_Text");
  form.N5.Caption = texts.value("Recent");
  form.N6.Caption = texts.value("Edit");
  form.N7.Caption = texts.value("Undo");
  form.N8.Caption = texts.value("Redo");
  form.N9.Caption = texts.value("Map");
  form.N10.Caption = texts.value("Route");
  form.N11.Caption = texts.value("RouteInsert");
  form.N12.Caption = texts.value("RouteMoveUp");
  form.N13.Caption = texts.value("RouteMoveDown");
  form.N14.Caption = texts.value("RouteReverse");
  form.N15.Caption = texts.value("RouteTransform");
  form.N16.Caption = texts.value("RouteAimStart");
  form.N17.Caption = texts.value("RouteCopy");
  form.N18.Caption = texts.value("RoutePaste");
  form.N19.Caption = texts.value("EntryCopy");
  form.N20.Caption = texts.value("EntryPaste");
  form.N21.Caption = texts.value("ShowChanges");
  form.N22.Caption = texts.value("RouteDelete");
  form.Button1.Hint = texts.value("HintAdd");
  form.Button2.Hint = texts.value("HintDelete");
  form.Button3.Hint = texts.value("HintRecalculation");
  form.CheckBox1.Hint = texts.value("HintAutoRecalculating");
  form.LabeledEdit1.Hint = form.LabeledEdit2.Hint = form.LabeledEdit3.Hint =
      texts.value("HintCoordinate");
  form.Edit1.Hint = texts.value("HintAngle");
}

void setDialogFilters(Editor& editor) {
  const std::string filter = editor.Languages.LanguageList.value("TextFiles") + " (*.txt)|*.txt";
  editor.Form1.OpenDialog1.Filter = filter;
  editor.Form1.SaveDialog1.Filter = filter;
}

void ComboBox1DropDown(Editor& editor) {
  editor.Languages.LanguageTextAtDropDown = editor.Form1.ComboBox1.Text;
}

void ComboBox1Click(Editor& editor) {
  ComboBoxModel& box = editor.Form1.ComboBox1;
  const int n = box.ItemIndex;
  if (n < 0 || n >= static_cast<int>(box.Items.size())) return;
  if (box.Items[static_cast<std::size_t>(n)] == editor.Languages.LanguageTextAtDropDown) return;
  BusyCursor busy(editor.ui);
  // What was typed is a step of its own, with the captions it was typed under.
  editor.History.closeRun(editor);
  const std::string oldStart = editor.Texts.StartCaption;
  const std::string oldPrefix = editor.Texts.CheckpointPrefix;
  // The new language is read before it is stored: a file that cannot be
  // read leaves the language and the settings file as they were.
  const std::string name(editor.Languages.LanguageFileNames[n]);
  const std::string path = languageFilePath(editor.Settings, name);
  LineList texts;
  texts.loadFromFile(path);
  editor.Languages.LanguageList = std::move(texts);
  editor.Languages.LanguageFilePath = path;
  applyLanguage(editor);
  editor.Settings.SettingsList.setValue("Language", name);
  saveSettingsFile(editor.Settings);

  ComboBoxModel& mode = editor.Form1.ComboBox2;
  const std::string modeName = editor.Languages.LanguageList.value("CannonballRun");
  if (mode.Items.empty()) mode.Items.emplace_back();
  mode.Items[0] = modeName;
  mode.Text = modeName;

  // The captions follow the new language, each with its record's number.
  recaptionEntries(editor);
  setDialogFilters(editor);
  // The steps keep the changes, their captions rebuilt as the list's were.
  editor.History.recaption(editor, [&](const std::string& caption) {
    if (caption == oldStart) return editor.Texts.StartCaption;
    if (caption.starts_with(oldPrefix)) {
      return editor.Texts.CheckpointPrefix + caption.substr(oldPrefix.size());
    }
    return caption;
  });
}

void CheckBox1Click(Editor& editor) {
  const std::string value = editor.Form1.CheckBox1.Checked ? "true" : "false";
  // Start-up ticks the box from the settings: the file is written only for a change.
  if (editor.Settings.SettingsList.value("CheckpointsRecalculation") == value) return;
  editor.Settings.SettingsList.setValue("CheckpointsRecalculation", value);
  saveSettingsFile(editor.Settings);
}

// Only the settings file may be written in place when its folder takes no
// temporary file (a system-wide installation).
void saveSettingsFile(ProgramSettings& program) {
  LineList& settings = program.SettingsList;
  const std::string path = settingsPath(program);
  std::string bytes;
  try {
    encodeText(settings.encoding(), settings.text(), bytes);
  } catch (const TextCodingError&) {
    settings.saveToFile(path, TextEncoding::Utf8, LockedFolder::WriteInPlace);
    settings.loadFromFile(path);  // and remembers UTF-8 for the next time
    return;
  }
  settings.saveToFile(path, LockedFolder::WriteInPlace);
}

void saveSettingsReportingOnce(Editor& editor) {
  try {
    saveSettingsFile(editor.Settings);
  } catch (const EditorError& error) {
    if (editor.Settings.SettingsWriteReported) return;
    editor.Settings.SettingsWriteReported = true;
    editor.ui.showMessage(editor.Texts.MB_SettingsNotWritten_Text + "\r\r" + error.what(),
                          editor.Languages.LanguageList.value("MB_Attention"), MessageIcon::Warning,
                          MessageButtons::Ok);
  }
}

}  // namespace pennaril
