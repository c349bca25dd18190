// Small script files and helpers shared by the engine tests.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/user_interface.h"
#include "text/line_list.h"
#include "text/text_encoding.h"

namespace pennaril::test {

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The UTF-8 name of an entry; "a/b" names b in the folder a.
  std::string path(const std::string& name) const;
  const std::filesystem::path& root() const { return root_; }
  // The names of the entries in the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path root_;
};

// Whole files by UTF-8 name.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// The system's wording of the failures the tests provoke.
enum class SystemFailure {
  NoSuchFile,    // a missing file
  NoSuchFolder,  // a file in a missing folder
  IsFolder,      // a folder opened as a file
  Denied,        // a read-only file opened for writing
};
std::string systemReasonFor(SystemFailure failure);

// `utf8Text` in the file form of `encoding`, with the byte-order mark of
// the encoding (none for ANSI). Written here independently of the engine.
std::string fileBytes(TextEncoding encoding, const std::string& utf8Text);

struct Point {
  std::string x, y, z;
};

struct Record {
  Point at;
  std::string number;  // the text of the number line after "PushD "
};

// The lines of a mission block in the layout the game uses; a value with a
// leading "-" is written as its magnitude and a "NegF" line.
std::vector<std::string> missionBlock(int labelNumber, const Point& start, const std::string& angle,
                                      const std::vector<Record>& records);

// Records numbered 0, 1, 2 ... at simple points.
std::vector<Record> numberedRecords(int count);

// What mission k of tenMissionScript() holds: k + 1 checkpoints, a negative
// X on its first checkpoint and, for odd k, a negative start angle.
struct MissionParts {
  Point start;
  std::string angle;
  std::vector<Record> records;
};
MissionParts tenMissionParts(int k);

// A script of ten missions with other script lines before, between and after the blocks.
std::vector<std::string> tenMissionScript();

// tenMissionScript() with mission 0 holding a value written with a decimal
// point, as a script may hold it: "PushF 0.887", the Y of checkpoint 1,
// whose X is `x` and whose Z is 777 (a value no other line holds).
std::vector<std::string> scriptWithPointValue(const std::string& x = "10");

// `script` with the block of mission k (label line through end line) replaced by `block`.
std::vector<std::string> withMissionBlock(std::vector<std::string> script, int k,
                                          const std::vector<std::string>& block);

// The lines of a list, for comparing in one go.
std::vector<std::string> linesOf(const LineList& list);

// Puts `lines` in place as the block of an opened file: listed with the
// Start entry captioned "Start", snapshot taken, nothing selected, the
// value fields empty.
void putBlock(Editor& editor, const std::vector<std::string>& lines);

// The user points at the checkpoint list and clicks entry `position`.
void clickEntry(Editor& editor, int position);

// Lines joined with `lineBreak` after each.
std::string joinLines(const std::vector<std::string>& lines, const std::string& lineBreak = "\r\n");

// A user whose answers the test sets up beforehand.
class ScriptedUser : public UserInterface {
 public:
  struct Shown {
    std::string text, caption;
    MessageIcon icon;
    MessageButtons buttons;
  };

  std::deque<MessageAnswer> answers;
  std::deque<std::optional<std::string>> filesToOpen;
  std::deque<std::optional<std::string>> filesToSave;
  std::vector<Shown> shown;
  std::vector<FileDialogModel> dialogs;  // as each dialog was shown
  std::vector<std::string> openedPages;
  // What the user types into each dialog of fields, in turn, then OK; none for Cancel.
  std::deque<std::optional<std::vector<std::string>>> fieldAnswers;
  std::vector<FieldsDialog> fieldDialogs;  // as each was shown
  // The desktop's clipboard.
  ClipboardData clipboard;
  int beeps = 0;
  int busyDepth = 0;

  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override;
  std::optional<std::string> chooseFileToOpen(const FileDialogModel&) override;
  std::optional<std::string> chooseFileToSave(const FileDialogModel&) override;
  void beep() override { ++beeps; }
  void setBusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }
  void openWebPage(const std::string& address) override { openedPages.push_back(address); }
  bool askFields(FieldsDialog& dialog) override;
  void copyToClipboard(const ClipboardData& data) override { clipboard = data; }
  ClipboardData clipboardData() override { return clipboard; }
};

}  // namespace pennaril::test
