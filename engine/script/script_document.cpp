#include "script_document.h"

#include "checkpoint_list.h"
#include "checkpoint_selection.h"
#include "control_states.h"
#include "errors.h"
#include "file_names.h"
#include "line_tags.h"
#include "missing_lines.h"
#include "saving.h"
#include "script_layout.h"

namespace pennaril {

void cutOutBlock(Editor& editor) {
  editor.BlockWhole = false;
  const LineList& file = editor.FileLines;
  editor.BlockStart = file.find(editor.MissionLabel);
  if (editor.BlockStart < 0) {
    throw missingLabelLine(editor.MissionLabel, file.looksLikeUtf16WithoutMark());
  }
  const int own = missionOfLabelLine(editor.MissionLabel);
  const long long last = static_cast<long long>(editor.BlockStart) + kEndSearchLines;
  bool found = false;
  // Reading past either end of the file stops the search with the index error.
  for (long long i = editor.BlockStart; i <= last; ++i) {
    if (i >= file.count()) throw missingEndLine(editor.MissionLabel, i);
    const std::string_view line = file[static_cast<int>(i)];
    if (line == kBlockEndLine) {
      editor.BlockEnd = static_cast<int>(i);
      found = true;
      break;
    }
    // Every block ends with the same end line: a block that lacks its own
    // would take the next mission's, so another label line ends the search.
    const int other = i > editor.BlockStart ? missionOfLabelLine(line) : -1;
    if (other >= 0 && other != own) throw blockRunsIntoNext(editor.MissionLabel, other, i);
  }
  if (!found) {
    throw BlockCutOutError("The mission block \"" + editor.MissionLabel + "\" has no end line \"" +
                           std::string(kBlockEndLine) + "\" within the " +
                           std::to_string(kEndSearchLines) + " lines after its label line");
  }
  for (int i = editor.BlockStart; i <= editor.BlockEnd; ++i) editor.BlockLines.add(file[i]);
  editor.BlockWhole = true;
}

bool hasPendingChange(const Editor& editor) {
  return editor.BlockLines.text() != editor.SnapshotLines.text();
}

void takeMissionLabelFromBoxText(Editor& editor) {
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    if (editor.Form1.ComboBox3.Text == kMissionNames[k]) {
      editor.MissionLabel = missionLabel(static_cast<int>(k));
    }
  }
}

namespace {

// Open with `load` filling FileLines.
template <typename Load>
void openScript(Editor& editor, const std::string& path, Load load) {
  NewHistoryAtEnd freshHistory(editor);
  clearSelection(editor);
  showBlockWithoutSelection(editor.Form1);
  load();
  editor.FilePath = path;
  editor.NewBlock = false;
  editor.LastFolder = folderOf(path);
  editor.Form1.ListBox1.Clear();
  editor.BlockLines.clear();
  editor.SnapshotLines.clear();
  takeMissionLabelFromBoxText(editor);
  cutOutBlock(editor);
  // Every Start marker's entry takes the language's Start caption.
  buildCheckpointList(editor, editor.StartCaption);
  editor.SnapshotLines.setText(editor.BlockLines.text());
}

}  // namespace

void openScriptFile(Editor& editor, const std::string& path) {
  openScript(editor, path, [&] { editor.FileLines.loadFromFile(path); });
}

void openScriptBytes(Editor& editor, std::string_view bytes, const std::string& name) {
  openScript(editor, name, [&] { editor.FileLines.loadFromBytes(bytes, name); });
}

void openScriptBlock(Editor& editor, const std::string& path, LineList block) {
  openScript(editor, path, [&] { editor.FileLines = std::move(block); });
}

namespace {

// The mission box shows the current mission again.
void showCurrentMission(Editor& editor) {
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    if (missionLabel(static_cast<int>(k)) == editor.MissionLabel) {
      editor.Form1.ComboBox3.Text = std::string(kMissionNames[k]);
      editor.Form1.ComboBox3.ItemIndex = static_cast<int>(k);
    }
  }
}

// A pending change is not dropped without asking: Yes saves it first, Cancel
// keeps the current mission. Returns whether the switch goes on.
bool settlePendingChange(Editor& editor) {
  if (!hasPendingChangeApartFromTags(editor)) return true;
  const MessageAnswer answer = askToSaveChanges(editor);
  if (answer == MessageAnswer::No) return true;
  std::optional<std::string> path;
  if (answer == MessageAnswer::Yes) {
    if (selectedValuesCanBeSaved(editor.Form1)) {
      path = chooseSaveTarget(editor);
    } else {
      warnIncompleteValues(editor);
    }
  }
  if (!path) {
    showCurrentMission(editor);
    return false;
  }
  // A save that fails leaves the block with its tags, the selection and the
  // fields as they were, so that typing goes on into the same checkpoint.
  const SelectionSnapshot before(editor);
  try {
    untagAll(editor.BlockLines);
    saveToPath(editor, *path);
  } catch (...) {
    before.restore(editor);
    showCurrentMission(editor);
    throw;
  }
  return true;
}

}  // namespace

void ComboBox3Click(Editor& editor) {
  if (editor.FileLines.empty()) return;
  const int index = editor.Form1.ComboBox3.ItemIndex;
  if (index < 0 || index >= static_cast<int>(kMissionNames.size())) return;
  if (!settlePendingChange(editor)) return;
  NewHistoryAtEnd freshHistory(editor);
  // The new mission starts with nothing selected, also when its block cannot be cut out.
  clearSelection(editor);
  editor.Form1.ListBox1.Clear();
  editor.BlockLines.clear();
  editor.MissionLabel = missionLabel(index);
  try {
    cutOutBlock(editor);
    buildCheckpointList(editor, editor.StartCaption);
  } catch (...) {
    // The previous block's change was settled above; a block that cannot be
    // cut out or listed leaves nothing to edit, and so nothing to save.
    editor.SnapshotLines.setText(editor.BlockLines.text());
    throw;
  }
  editor.SnapshotLines.setText(editor.BlockLines.text());
}

}  // namespace pennaril
