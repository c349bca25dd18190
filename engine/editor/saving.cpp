#include "editor/saving.h"

#include "editor/busy_cursor.h"
#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "editor/recent_files.h"
#include "editor/window_texts.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/script_document.h"
#include "text/errors.h"
#include "text/file_names.h"
#include "text/text_compare.h"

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

void saveToPath(Editor& editor, const std::string& path) {
  std::string warning;
  {
    BusyCursor busy(editor.ui);
    if (!editor.Document.FileLines.empty()) {
      writeBack(editor.Document);
      // A file of which the block alone was read gets the block written into its bytes.
      if (editor.Document.Around) {
        warning = editor.Document.Around->saveToFile(path, editor.Document.FileLines);
      } else {
        warning = editor.Document.FileLines.saveToFile(path);
      }
    } else {
      warning = editor.Document.BlockLines.saveToFile(path, TextEncoding::Ansi);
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
  editor.ui.showMessage(editor.Texts.MB_Saved_Text, "", MessageIcon::Information,
                        MessageButtons::Ok);
  if (!warning.empty()) editor.ui.warnAfterSave(warning);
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
  const auto path = chooseSaveTarget(editor);
  if (!path) return;
  // A save that fails leaves the selection, tags and fields as they were.
  const SelectionSnapshot before(editor);
  try {
    clearSelection(editor);
    showBlockWithoutSelection(editor.Form1);
    saveToPath(editor, *path);
  } catch (...) {
    before.restore(editor);
    throw;
  }
}

std::optional<std::string> chooseSaveTarget(Editor& editor) {
  FileDialogModel& dialog = editor.Form1.SaveDialog1;
  // The dialog offers the file the block came from, so that Enter saves in
  // place; after Create, it opens in the folder last used.
  dialog.FileName = editor.Document.FilePath;
  dialog.InitialDir = editor.Document.FilePath.empty() ? editor.Document.LastFolder
                                                       : folderOf(editor.Document.FilePath);
  for (;;) {
    auto path = editor.ui.chooseFileToSave(dialog);
    if (!path) return path;
    dialog.FileName = *path;
    // Another file that exists is replaced only when the user says so.
    if (*path == editor.Document.FilePath || !fileExists(*path)) return path;
    const MessageAnswer answer = editor.ui.showMessage(
        replaceAll(editor.Texts.MB_Replace_Text, "%s", fileNameOf(*path)),
        withoutAccessKeys(editor.Form1.N3.Caption), MessageIcon::Warning, MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes) return path;
  }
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
  const auto path = chooseSaveTarget(editor);
  if (!path) return PromptOutcome::Stop;
  emptyValueFields(editor.Form1);
  saveToPath(editor, *path);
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
