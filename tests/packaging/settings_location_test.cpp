// Where the program keeps its settings and finds its languages: beside it
// when it was unpacked or built, or, installed, the languages it shares and
// the settings in the user's configuration folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/main_window.h"
#include "editor/settings_and_languages.h"
#include "program_folder.h"
#include "text/errors.h"
#include "text/file_path.h"

#ifdef _WIN32
#include "text/windows_text.h"
#endif

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;

// A path as the system writes it, to compare paths joined in different ways.
std::string normal(const std::string& path) {
  // Works on the text of the path alone, so it also serves for files that do not exist yet.
  return utf8FromPath(pathFromUtf8(path).lexically_normal());
}

const std::string kDefaultSettings = "Language=English.ini\r\nCheckpointsRecalculation=false\r\n";

// Sets an environment variable for the time of a test, or removes it.
class EnvironmentVariable {
 public:
  EnvironmentVariable(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Copied before set() runs, as the pointer from getenv may not survive a change of the
    // variable.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    set(value);
  }
  // Puts back the old value, or removes the variable if there was none, so later tests see the
  // environment as it was.
  ~EnvironmentVariable() { set(old_); }
  // A copy would restore the variable a second time, at a moment of its own.
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) const {
#ifdef _WIN32
    // An empty value removes the variable.
    _wputenv_s(wideFromUtf8(name_).c_str(), wideFromUtf8(value.value_or("")).c_str());
#else
    // No value and an empty value differ here: the first removes the variable, the second leaves
    // it set but empty.
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
#endif
  }

  std::string name_;
  // Empty if the variable was not set.
  std::optional<std::string> old_;
};

void writeLanguage(const std::string& path, const test::KeyValues& texts) {
  std::string text;
  for (const auto& [key, value] : texts) text += key + "=" + value + "\r\n";
  writeBytes(path, test::fileBytes(TextEncoding::Utf8, text));
}

// A prefix as `cmake --install` lays it out: bin/ with the programs, no
// settings file beside them, and share/pennaril with the default settings
// and the languages.
class InstalledProgram {
 public:
  // Having no settings file in bin while share/pennaril has one is what makes locateSettings treat
  // the program as installed.
  InstalledProgram() {
    fs::create_directories(dir_.root() / "bin");
    fs::create_directories(dir_.root() / "share" / "pennaril" / "languages");
    writeBytes(shared("settings.ini"), kDefaultSettings);
    writeLanguage(shared("languages/English.ini"), test::englishTexts());
    writeLanguage(shared("languages/Other.ini"), test::otherTexts());
  }
  std::string binFolder() const { return dir_.path("bin"); }
  std::string shared(const std::string& name) const { return dir_.path("share/pennaril/" + name); }
  std::string path(const std::string& name) const { return dir_.path(name); }

 private:
  test::TempDir dir_;
};

class SettingsLocationTest : public testing::Test {
 protected:
  // The language box entry `index` picked as the user does.
  static void pickLanguage(Editor& editor, int index) {
    ComboBox1DropDown(editor);
    editor.Form1.ComboBox1.ItemIndex = index;
    // The index has to name an entry, as it is not checked here. The text is set along with it, so
    // that the click handler finds the box as a real pick leaves it.
    editor.Form1.ComboBox1.Text = editor.Form1.ComboBox1.Items[static_cast<std::size_t>(index)];
    ComboBox1Click(editor);
  }

  // Starts a window's editor on the program folder `folder`.
  Editor& start(const std::string& folder) {
    // Destroys the editor of an earlier start, so a reference returned before is no longer valid
    // after this.
    editor_.emplace(user);
    // Has to be set before FormCreate, which looks for the settings from there.
    editor_->Settings.ProgramFolder = folder;
    FormCreate(*editor_);
    return *editor_;
  }

  test::TempDir config;  // the user's configuration folder
  // Declared before editor_, which refers to it, so it outlives the editor.
  test::ScriptedUser user;

 private:
  std::optional<Editor> editor_;
};

std::string userSettings(const test::TempDir& configFolder) {
  return configFolder.path("Pennaril/settings.ini");
}

TEST_F(SettingsLocationTest, AProgramFolderWithASettingsFileKeepsItAndItsLanguages) {
  const test::ProgramFolder folder;
  // Both user folders are given and still not used: a settings file beside the program decides
  // first.
  const SettingsLocation location =
      locateSettings(folder.path(), {config.path(""), config.path("")});
  EXPECT_EQ(location.settingsFile, folder.file("settings.ini"));
  EXPECT_EQ(location.languagesFolder, utf8FromPath(pathFromUtf8(folder.path()) / "languages"));
  // There is no default to copy from, as the program's own file is the one in use.
  EXPECT_EQ(location.defaultSettingsFile, "");
  EXPECT_EQ(settingsFileToRead(location), folder.file("settings.ini"));
}

TEST_F(SettingsLocationTest, AnInstalledProgramSharesItsLanguagesAndKeepsTheUsersSettings) {
  const InstalledProgram installed;
  // The second folder, the home, is empty, so the result can only come from the configuration
  // folder.
  const SettingsLocation location = locateSettings(installed.binFolder(), {config.path(""), ""});
  EXPECT_EQ(location.settingsFile, normal(userSettings(config)));
  EXPECT_EQ(location.languagesFolder, normal(installed.path("share/pennaril/languages")))
      << "the path is written without its ..";
  EXPECT_EQ(location.defaultSettingsFile, normal(installed.shared("settings.ini")));
}

TEST_F(SettingsLocationTest, WithoutAnAbsoluteConfigurationHomeTheHomesConfigIsTaken) {
  const InstalledProgram installed;
  const test::TempDir home;
  const std::string homeConfig = normal(home.path(".config/Pennaril/settings.ini"));
  EXPECT_EQ(locateSettings(installed.binFolder(), {"", home.path("")}).settingsFile, homeConfig);
  EXPECT_EQ(locateSettings(installed.binFolder(), {"relative/config", home.path("")}).settingsFile,
            homeConfig)
      << "a relative XDG_CONFIG_HOME is ignored";
  // Without either, the shared default is all there is.
  for (const UserFolders& none : {UserFolders{"", ""}, UserFolders{"config", "home"}}) {
    // With no absolute folder the settings file is the shared one itself, and reading it needs no
    // copy.
    const SettingsLocation location = locateSettings(installed.binFolder(), none);
    EXPECT_EQ(location.settingsFile, normal(installed.shared("settings.ini")));
    EXPECT_EQ(settingsFileToRead(location), normal(installed.shared("settings.ini")));
  }
}

TEST_F(SettingsLocationTest, AFolderWithNeitherIsTheProgramFolderAsBefore) {
  const test::TempDir empty;
  const SettingsLocation location = locateSettings(empty.path(""), {config.path(""), ""});
  EXPECT_EQ(location.settingsFile, utf8FromPath(empty.root() / "settings.ini"));
  EXPECT_EQ(location.defaultSettingsFile, "");
  // Neither file exists here; the path is given all the same, and the failure comes when it is
  // opened.
  EXPECT_EQ(settingsFileToRead(location), location.settingsFile);
  EXPECT_TRUE(config.entries().empty()) << "nothing is made for the user";
}

TEST_F(SettingsLocationTest, TheFirstStartCopiesTheDefaultAndLaterOnesKeepTheUsersFile) {
  const InstalledProgram installed;
  const SettingsLocation location = locateSettings(installed.binFolder(), {config.path(""), ""});
  // This call is not a plain lookup: it makes the user's folder and copies the default into it, so
  // the file can be read on the next line.
  ASSERT_EQ(settingsFileToRead(location), normal(userSettings(config)));
  EXPECT_EQ(readBytes(userSettings(config)), kDefaultSettings);

  // Stands for a choice the user has saved; the second call must find the file and leave it alone.
  writeBytes(userSettings(config), "Language=Other.ini\r\n");
  EXPECT_EQ(settingsFileToRead(location), normal(userSettings(config)));
  EXPECT_EQ(readBytes(userSettings(config)), "Language=Other.ini\r\n") << "not replaced";
}

#ifndef _WIN32
TEST_F(SettingsLocationTest, TheUsersCopyMayBeWrittenWhateverTheDefaultsMode) {
  const InstalledProgram installed;
  // Read-only for all. A copy that took over this mode could not be opened for writing, and the
  // user's choices could not be saved.
  fs::permissions(installed.shared("settings.ini"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const SettingsLocation location = locateSettings(installed.binFolder(), {config.path(""), ""});
  ASSERT_EQ(settingsFileToRead(location), normal(userSettings(config)));
  const fs::perms mode = fs::status(userSettings(config)).permissions();
  EXPECT_NE(mode & fs::perms::owner_write, fs::perms::none);
}
#endif

TEST_F(SettingsLocationTest, AUserFolderThatCannotBeMadeLeavesTheDefaultToRead) {
  const InstalledProgram installed;
  // A plain file where a folder is needed makes the creation below it fail, whatever rights the
  // test runs with.
  writeBytes(config.path("not-a-folder"), "");
  const SettingsLocation location =
      locateSettings(installed.binFolder(), {config.path("not-a-folder"), ""});
  EXPECT_EQ(location.settingsFile, normal(config.path("not-a-folder/Pennaril/settings.ini")));
  // The location still names the user's file, but reading falls back to the shared default.
  EXPECT_EQ(settingsFileToRead(location), normal(installed.shared("settings.ini")));
}

// The whole start of a window, with the process's environment.
TEST_F(SettingsLocationTest, AnInstalledWindowStartsWithTheDefaultAndWritesOnlyTheUsersFile) {
  const InstalledProgram installed;
  // Set before start(), since the folders come from the environment when the window's editor
  // starts.
  const EnvironmentVariable configHome("XDG_CONFIG_HOME", config.path(""));
  Editor& editor = start(installed.binFolder());
  EXPECT_EQ(editor.Form1.Caption, "Pennaril");
  EXPECT_EQ(editor.Form1.ComboBox1.Items, (std::vector<std::string>{"English", "ЖEnglish"}))
      << "the shared languages";
  EXPECT_EQ(readBytes(userSettings(config)), kDefaultSettings) << "made at start-up";

  pickLanguage(editor, 1);
  // The other setting keeps its value when the file is written again.
  EXPECT_EQ(readBytes(userSettings(config)),
            "Language=Other.ini\r\nCheckpointsRecalculation=false\r\n");
  EXPECT_EQ(readBytes(installed.shared("settings.ini")), kDefaultSettings);
  EXPECT_FALSE(fs::exists(installed.path("bin/settings.ini")));

  // The old editor is gone at this point; only the file carries the choice over.
  Editor& next = start(installed.binFolder());
  EXPECT_EQ(next.Form1.Caption, "ЖPennaril") << "the user's choice, at the next start";
}

TEST_F(SettingsLocationTest, TheHomesConfigFolderServesWithoutXdgConfigHome) {
  const InstalledProgram installed;
  const test::TempDir home;
  // Removed because a value from the surroundings of the test run would win over HOME.
  const EnvironmentVariable configHome("XDG_CONFIG_HOME", std::nullopt);
  const EnvironmentVariable homeFolder("HOME", home.path(""));
  Editor& editor = start(installed.binFolder());
  editor.Form1.CheckBox1.Checked = true;
  CheckBox1Click(editor);
  EXPECT_EQ(readBytes(home.path(".config/Pennaril/settings.ini")),
            "Language=English.ini\r\nCheckpointsRecalculation=true\r\n");
  EXPECT_EQ(readBytes(installed.shared("settings.ini")), kDefaultSettings);
}

TEST_F(SettingsLocationTest, AWindowWhoseUserFolderCannotBeMadeStartsAndReportsTheWrite) {
  const InstalledProgram installed;
  writeBytes(config.path("not-a-folder"), "");
  const EnvironmentVariable configHome("XDG_CONFIG_HOME", config.path("not-a-folder"));
  // Starting needs only a file to read, and the shared default serves for that.
  Editor& editor = start(installed.binFolder());
  EXPECT_EQ(editor.Form1.Caption, "Pennaril");
  editor.Form1.CheckBox1.Checked = true;
  // The write goes to the user's path with no fallback, so the failure reaches the caller and the
  // shared file is spared.
  EXPECT_THROW(CheckBox1Click(editor), FileCreateError);
  EXPECT_EQ(readBytes(installed.shared("settings.ini")), kDefaultSettings) << "left as it was";
}

TEST_F(SettingsLocationTest, APortableWindowLeavesTheUsersFolderAlone) {
  const test::ProgramFolder folder;
  // Points at an empty folder that is looked at below, so that a stray write would be seen.
  const EnvironmentVariable configHome("XDG_CONFIG_HOME", config.path(""));
  Editor& editor = start(folder.path());
  pickLanguage(editor, 1);
  EXPECT_EQ(readBytes(folder.file("settings.ini")),
            "Language=Other.ini\r\nCheckpointsRecalculation=false\r\n");
  EXPECT_TRUE(config.entries().empty());
}

TEST_F(SettingsLocationTest, AProgramFolderWithoutSettingsStopsTheStartAsBefore) {
  const test::TempDir empty;
  const EnvironmentVariable configHome("XDG_CONFIG_HOME", config.path(""));
  try {
    start(empty.path(""));
    ADD_FAILURE() << "started";
  } catch (const FileOpenError& error) {
    // The message has to name the missing file beside the program, not one in the user's folder.
    EXPECT_NE(std::string(error.what()).find(utf8FromPath(empty.root() / "settings.ini")),
              std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(config.entries().empty());
}

}  // namespace
}  // namespace pennaril
