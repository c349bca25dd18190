#include "saving.h"

#include "busy_cursor.h"
#include "checkpoint_selection.h"
#include "control_states.h"
#include "errors.h"
#include "file_names.h"
#include "line_tags.h"
#include "missing_lines.h"
#include "script_document.h"
#include "window_texts.h"

namespace pennaril {

void writeBack(Editor& editor) {
  if (editor.BlockStart < 0) throw missingLabelLine(editor.MissionLabel);
  if (!editor.BlockWhole) {
    throw BlockCutOutError("The mission block \"" + editor.MissionLabel +
                           "\" was not found whole in the file, so it cannot be put back");
  }
  editor.FileLines.replaceLines(editor.BlockStart, editor.BlockEnd, editor.BlockLines);
  editor.BlockEnd = editor.BlockStart + editor.BlockLines.count() - 1;
}

void saveToPath(Editor& editor, const std::string& path) {
  {
    BusyCursor busy(editor.ui);
    if (!editor.FileLines.empty()) {
      writeBack(editor);
      editor.FileLines.saveToFile(path);
    } else {
      editor.BlockLines.saveToFile(path, TextEncoding::Ansi);
    }
  }
  // Saved elsewhere, the block belongs to that file now, with a history of its own.
  if (path != editor.FilePath) editor.History.start(editor);
  editor.FilePath = path;
  editor.NewBlock = false;
  editor.LastFolder = folderOf(path);
  editor.ui.showMessage(editor.MB_Saved_Text, "", MessageIcon::Information, MessageButtons::Ok);
}

void N3Click(Editor& editor) {
  if (editor.BlockLines.empty() && editor.FileLines.empty()) {
    editor.ui.showMessage(editor.MB_SavingFile_Text, "", MessageIcon::Information,
                          MessageButtons::Ok);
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
  editor.SnapshotLines.setText(editor.BlockLines.text());
}

std::optional<std::string> chooseSaveTarget(Editor& editor) {
  auto path = editor.ui.chooseFileToSave(editor.Form1.SaveDialog1);
  if (path) editor.Form1.SaveDialog1.FileName = *path;
  return path;
}

MessageAnswer askToSaveChanges(Editor& editor) {
  // One caption for every command that asks: Close file's, without "&".
  return editor.ui.showMessage(editor.MB_SaveChanges_Text,
                               withoutAccessKeys(editor.Form1.N4.Caption), MessageIcon::Question,
                               MessageButtons::YesNoCancel);
}

bool hasPendingChangeApartFromTags(const Editor& editor) {
  LineList untagged = editor.BlockLines;
  untagAll(untagged);
  return untagged.text() != editor.SnapshotLines.text();
}

PromptOutcome saveChangesPrompt(Editor& editor) {
  if (!hasPendingChange(editor)) return PromptOutcome::GoOn;
  const MessageAnswer answer = askToSaveChanges(editor);
  if (answer == MessageAnswer::No) return PromptOutcome::GoOn;
  if (answer != MessageAnswer::Yes) return PromptOutcome::Stop;
  const auto path = chooseSaveTarget(editor);
  if (!path) return PromptOutcome::Stop;
  emptyValueFields(editor.Form1);
  saveToPath(editor, *path);
  // Emptied only once the file is written: a failed save keeps the list to edit on.
  editor.Form1.ListBox1.Clear();
  editor.FileLines.clear();
  editor.BlockLines.clear();
  editor.SnapshotLines.clear();
  editor.History.start(editor);
  editor.FilePath.clear();
  editor.NewBlock = false;
  // Nothing is open now; should the command not open or build another
  // block, there is nothing to add to or delete from.
  showNoDocument(editor.Form1);
  return PromptOutcome::GoOn;
}

}  // namespace pennaril
