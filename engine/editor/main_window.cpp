#include "editor/main_window.h"

#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "editor/open_and_switch.h"
#include "editor/recent_files.h"
#include "editor/route_map_pointer.h"
#include "editor/saving.h"
#include "editor/settings_and_languages.h"
#include "editor/window_texts.h"
#include "script/line_tags.h"

namespace pennaril {

void FormCreate(Editor& editor) {
  readSettingsAndLanguages(editor);
  applyLanguage(editor);
  setDialogFilters(editor);
  editor.Form1.SaveDialog1.DefaultExt = "txt";
  editor.Form1.SaveDialog1.Title = dialogTitle(editor.Form1.N3.Caption);
  ComboBoxModel& mode = editor.Form1.ComboBox2;
  mode.Items = {editor.Languages.LanguageList.value("CannonballRun")};
  mode.Text = mode.Items[0];
  mode.ItemIndex = 0;
  ComboBoxModel& missions = editor.Form1.ComboBox3;
  missions.Text = missions.Items[0];
  missions.ItemIndex = -1;
}

void closingHead(Editor& editor) {
  clearSelection(editor);
}

PromptOutcome closeCurrentBlock(Editor& editor) {
  const SelectionSnapshot before(editor);
  // The closing head empties the fields: whether they may be saved is seen first.
  const std::optional<std::string> refusal = saveRefusal(editor);
  closingHead(editor);
  PromptOutcome outcome = PromptOutcome::Stop;
  try {
    outcome = saveChangesPrompt(editor, refusal);
  } catch (...) {
    before.restore(editor);
    throw;
  }
  if (outcome == PromptOutcome::Stop) before.restore(editor);
  return outcome;
}

void N2Click(Editor& editor) {
  if (closeCurrentBlock(editor) == PromptOutcome::Stop) return;
  const auto path = editor.ui.chooseFileToOpen(editor.Form1.OpenDialog1);
  if (!path) return;
  editor.Form1.OpenDialog1.FileName = *path;
  openFileRememberingIt(editor, *path);
}

void openFileRememberingIt(Editor& editor, const std::string& path) {
  // Also a file without the mission was opened: it is a recent file.
  struct Remember {
    Editor& editor;
    const std::string& path;
    ~Remember() {
      if (editor.Document.FilePath != path) return;
      try {
        rememberRecentFile(editor, path);
      } catch (...) {
      }
    }
  } remember{editor, path};
  openScriptFileForBlock(editor, path);
}

void N4Click(Editor& editor) {
  if (closeCurrentBlock(editor) == PromptOutcome::Stop) return;
  NewHistoryAtEnd freshHistory(editor);
  editor.Document.FilePath.clear();
  editor.Document.NewBlock = false;
  FormModel& form = editor.Form1;
  showNoDocument(form);
  form.ListBox1.Clear();
  editor.Document.FileLines.clear();
  editor.Document.Around.reset();
  editor.Document.BlockLines.clear();
  editor.Document.SnapshotLines.clear();
}

bool FormClose(Editor& editor) {
  // Cancel keeps the window open with the user's edits, and so does Yes
  // with the save dialog cancelled.
  return closeCurrentBlock(editor) == PromptOutcome::GoOn;
}

// A point being dragged on the route map stays where it is: the drag is a
// step of its own before the one undone.
void N7Click(Editor& editor) {
  finishPointDrag(editor);
  editor.History.undo(editor);
}

void N8Click(Editor& editor) {
  finishPointDrag(editor);
  editor.History.redo(editor);
}

void ValueFieldEnter(Editor& editor) {
  editor.History.closeRun(editor);
}

void Button5Click(Editor& editor) {
  if (isWebAddress(kDonationAddress)) editor.ui.openWebPage(std::string(kDonationAddress));
}

}  // namespace pennaril
