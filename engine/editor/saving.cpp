#include "editor/saving.h"

#include "editor/busy_cursor.h"
#include "editor/changes_window.h"
#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "editor/recent_files.h"
#include "editor/saving_into_script.h"
#include "editor/window_texts.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/route_diff.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/file_names.h"
#include "text/safe_file.h"
#include "text/text_compare.h"
#include "text/whole_file.h"

namespace pennaril {

void writeBack(ScriptDocument& document) {
  if (document.BlockStart < 0) {
    throw missingLabelLine(document.MissionLabel, document.FileLines.looksLikeUtf16WithoutMark());
  }
  if (!document.BlockWhole) {
    throw BlockCutOutError("The mission block \"" + document.MissionLabel +
                           "\" was not found whole in the file, so it cannot be put back");
  }
  document.FileLines.replaceLines(document.BlockStart, document.BlockEnd, document.BlockLines);
  ++document.FileChanges;
  document.BlockEnd = document.BlockStart + document.BlockLines.count() - 1;
}

namespace {

// The kept copy of the file as it was before a write-back, to be put back
// when the save fails: else the edit of the failed save would stay in
// FileLines, and a later save would write it although the user dropped it.
class FileLinesBefore {
 public:
  explicit FileLinesBefore(const ScriptDocument& document)
      : start_(document.BlockStart), end_(document.BlockEnd), changes_(document.FileChanges) {
    // The block's old lines alone, not the whole file: a large file is not copied.
    if (document.BlockStart >= 0 && document.BlockWhole) {
      for (int i = start_; i <= end_; ++i) block_.add(document.FileLines[i]);
    }
  }

  // Puts the old lines back when the write-back took place.
  void restore(ScriptDocument& document) const {
    if (document.FileChanges == changes_) return;
    document.FileLines.replaceLines(start_, document.BlockEnd, block_);
    document.BlockEnd = end_;
    document.FileChanges = changes_;
  }

 private:
  int start_, end_;
  unsigned long long changes_;
  LineList block_;
};

// What a save over the file opened does about the file as it is now.
enum class OutsideChange {
  None,       // the file holds what was read or last saved: saved as usual
  Elsewhere,  // others changed the file: the edited block goes into it as it is now
  Gone,       // the file is no longer there: the whole file is written anew
  Cancelled,  // the block itself changed there and the user kept it: nothing written
};

// The block as it lies in the file read at Open or written by the last save.
LineList blockAsRead(const ScriptDocument& document) {
  LineList block;
  for (int i = document.BlockStart; i <= document.BlockEnd; ++i) {
    block.add(document.FileLines[i]);
  }
  return block;
}

// The lines that tell what another program changed in the mission's block.
std::string changedLines(const Editor& editor, const LineList& before, const LineList& now) {
  const DiffWords words = diffWords(editor.Languages.LanguageList);
  const MissionDiff diff =
      diffBlocks(before, now, missionOfLabelLine(editor.Document.MissionLabel));
  std::string text;
  for (const std::string& line : describeMission(diff, words, "", "")) text += line + "\n";
  return text;
}

// Compares the file opened with the version read at Open or written by the
// last save, before the block is written back. When another program changed
// it, FileLines becomes the file as it is now with the block as it was read
// in its place, so that writing back puts the edit into that file; `readAs`
// gets the version the save then replaces. The command line leaves every
// change to the check before the rename.
OutsideChange settleOutsideChange(Editor& editor, const std::string& path,
                                  std::optional<FileStamp>& readAs) {
  ScriptDocument& document = editor.Document;
  if (path != document.FilePath || !document.ReadVersion) return OutsideChange::None;
  readAs = document.ReadVersion->stamp;
  if (!editor.Settings.SaveKeepsOutsideChanges || document.FileLines.empty() ||
      !document.BlockWhole) {
    return OutsideChange::None;
  }
  WholeFile now;
  if (!now.read(path)) {
    if (stampOfFile(path).present) return OutsideChange::None;  // the save says why it cannot
    // Deleted or renamed: written anew, as long as nothing takes its name meanwhile.
    readAs = FileStamp{};
    return OutsideChange::Gone;
  }
  readAs = now.stamp();
  if (now.stamp().size == document.ReadVersion->stamp.size &&
      digestOf(now.bytes()) == document.ReadVersion->digest) {
    return OutsideChange::None;
  }
  ScriptDocument current;
  current.FileLines.loadFromBytes(now.bytes(), path);
  current.MissionLabel = document.MissionLabel;
  const LineList before = blockAsRead(document);
  try {
    cutOutBlock(current);
  } catch (const EditorError&) {
    // No block of the mission to put the edit in place of.
    throw FileChangedSinceReadError(path);
  }
  if (current.BlockLines.text() != before.text()) {
    const std::string question =
        replaceAll(editor.Texts.MB_BlockChangedOutside_Text, "%s", fileNameOf(path)) + "\n" +
        changedLines(editor, before, current.BlockLines) + "\n" +
        editor.Texts.MB_PutEditInPlace_Text;
    const MessageAnswer answer =
        editor.ui.showMessage(question, withoutAccessKeys(editor.Form1.N3.Caption),
                              MessageIcon::Question, MessageButtons::OkCancel);
    if (answer != MessageAnswer::Ok) return OutsideChange::Cancelled;
  }
  // The file as it is now, the block as it lies there to be replaced by the edit.
  document.FileLines = std::move(current.FileLines);
  document.BlockStart = current.BlockStart;
  document.BlockEnd = current.BlockEnd;
  document.Around.reset();
  ++document.FileChanges;
  return OutsideChange::Elsewhere;
}

}  // namespace

bool saveToPath(Editor& editor, const std::string& path) {
  // Saved over the file it came from, the save replaces only the version
  // read, or the one it finds there now when the user or the merge allows it.
  std::optional<FileStamp> readAs;
  const OutsideChange change = settleOutsideChange(editor, path, readAs);
  if (change == OutsideChange::Cancelled) return false;
  // The version written, which the next save there replaces; a block made
  // by Create and saved alone leaves none.
  SavedFile saved;
  {
    BusyCursor busy(editor.ui);
    if (!editor.Document.FileLines.empty()) {
      const FileLinesBefore before(editor.Document);
      try {
        writeBack(editor.Document);
        // A file of which the block alone was read gets the block written into its bytes.
        if (editor.Document.Around) {
          saved = editor.Document.Around->saveToFile(path, editor.Document.FileLines, readAs);
        } else {
          saved = editor.Document.FileLines.saveToFile(path, readAs);
        }
      } catch (...) {
        before.restore(editor.Document);
        throw;
      }
      editor.Document.ReadVersion = saved.version;
    } else {
      saved = editor.Document.BlockLines.saveToFile(path, TextEncoding::Ansi);
      editor.Document.ReadVersion.reset();
    }
  }
  // What is written is no longer pending: the title loses its "*" before the notice shows.
  editor.Document.SnapshotLines.setText(editor.Document.BlockLines.text());
  // Saved elsewhere, the block belongs to that file now, with a history of its own.
  if (path != editor.Document.FilePath) editor.History.start(editor);
  editor.Document.FilePath = path;
  editor.Document.NewBlock = false;
  editor.Document.LastFolder = folderOf(path);
  rememberRecentFile(editor, path);
  const std::string& notice = change == OutsideChange::Elsewhere
                                  ? editor.Texts.MB_SavedKeepingOthers_Text
                              : change == OutsideChange::Gone ? editor.Texts.MB_SavedAnew_Text
                                                              : editor.Texts.MB_Saved_Text;
  editor.ui.showMessage(notice, "", MessageIcon::Information, MessageButtons::Ok);
  if (!saved.warning.empty()) editor.ui.warnAfterSave(saved.warning);
  return true;
}

void N3Click(Editor& editor) {
  if (editor.Document.BlockLines.empty() && editor.Document.FileLines.empty()) {
    editor.ui.showMessage(editor.Texts.MB_SavingFile_Text, "", MessageIcon::Information,
                          MessageButtons::Ok);
    return;
  }
  // Nothing is written while a value typed into the selected entry is no
  // number: the warning, and the fields keep their text to be finished.
  if (const auto refusal = saveRefusal(editor)) {
    warnIncompleteValues(editor, *refusal);
    return;
  }
  const auto target = chooseSaveTarget(editor);
  if (!target) return;
  // A save that fails leaves the selection, tags and fields as they were.
  const SelectionSnapshot before(editor);
  try {
    clearSelection(editor);
    showBlockWithoutSelection(editor.Form1);
    // Nothing written leaves everything as it was, as a failed save does.
    if (!saveToTarget(editor, *target)) before.restore(editor);
  } catch (...) {
    before.restore(editor);
    throw;
  }
}

std::optional<SaveTarget> chooseSaveTarget(Editor& editor) {
  FileDialogModel& dialog = editor.Form1.SaveDialog1;
  // The dialog offers the file the block came from, so that Enter saves in
  // place; after Create, it opens in the folder last used.
  dialog.FileName = editor.Document.FilePath;
  dialog.InitialDir = editor.Document.FilePath.empty() ? editor.Document.LastFolder
                                                       : folderOf(editor.Document.FilePath);
  for (;;) {
    auto path = editor.ui.chooseFileToSave(dialog);
    if (!path) return std::nullopt;
    dialog.FileName = *path;
    // Another file that exists is replaced only when the user says so.
    if (*path == editor.Document.FilePath || !fileExists(*path)) return SaveTarget{*path};
    // A block of no file saved onto a script would replace all its
    // missions: the user says whether it goes into the script instead.
    if (canSaveIntoScript(editor, *path)) {
      switch (askHowToSaveOntoScript(editor, *path)) {
        case MessageAnswer::Yes:
          return SaveTarget{*path, true};
        case MessageAnswer::No:
          return SaveTarget{*path};
        default:
          return std::nullopt;
      }
    }
    const MessageAnswer answer = editor.ui.showMessage(
        replaceAll(editor.Texts.MB_Replace_Text, "%s", fileNameOf(*path)),
        withoutAccessKeys(editor.Form1.N3.Caption), MessageIcon::Warning, MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes) return SaveTarget{*path};
  }
}

bool saveToTarget(Editor& editor, const SaveTarget& target) {
  return target.intoScript ? saveIntoScript(editor, target.path)
                           : saveToPath(editor, target.path);
}

MessageAnswer askToSaveChanges(Editor& editor) {
  // One caption for every command that asks: Close file's, without "&".
  return editor.ui.showMessage(editor.Texts.MB_SaveChanges_Text,
                               withoutAccessKeys(editor.Form1.N4.Caption), MessageIcon::Question,
                               MessageButtons::YesNoCancel);
}

bool hasPendingChangeApartFromTags(const ScriptDocument& document) {
  return !sameWithoutTags(document.BlockLines, document.SnapshotLines);
}

PromptOutcome saveChangesPrompt(Editor& editor, const std::optional<std::string>& refusal) {
  if (!hasPendingChange(editor.Document)) return PromptOutcome::GoOn;
  const MessageAnswer answer = askToSaveChanges(editor);
  if (answer == MessageAnswer::No) return PromptOutcome::GoOn;
  if (answer != MessageAnswer::Yes) return PromptOutcome::Stop;
  if (refusal) {
    warnIncompleteValues(editor, *refusal);
    return PromptOutcome::Stop;
  }
  const auto target = chooseSaveTarget(editor);
  if (!target) return PromptOutcome::Stop;
  emptyValueFields(editor.Form1);
  if (!saveToTarget(editor, *target)) return PromptOutcome::Stop;
  // Emptied only once the file is written: a failed save keeps the list to edit on.
  editor.Form1.ListBox1.Clear();
  editor.Document.FileLines.clear();
  editor.Document.Around.reset();
  editor.Document.BlockLines.clear();
  editor.Document.SnapshotLines.clear();
  editor.History.start(editor);
  editor.Document.FilePath.clear();
  editor.Document.NewBlock = false;
  // Nothing is open now; should the command not open or build another
  // block, there is nothing to add to or delete from.
  showNoDocument(editor.Form1);
  return PromptOutcome::GoOn;
}

}  // namespace pennaril
