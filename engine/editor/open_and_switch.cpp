#include "editor/open_and_switch.h"

#include <memory>
#include <optional>

#include "editor/checkpoint_list_box.h"
#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "editor/saving.h"
#include "script/block_in_file.h"
#include "script/checkpoint_list.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/file_names.h"

namespace pennaril {

namespace {

// The label of the mission the box's text names exactly; `current` when it names none.
std::string labelOfBoxText(const ComboBoxModel& missionBox, const std::string& current) {
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    if (missionBox.Text == kMissionNames[k]) return missionLabel(static_cast<int>(k));
  }
  return current;
}

}  // namespace

void takeMissionLabelFromBoxText(ScriptDocument& document, const ComboBoxModel& missionBox) {
  document.MissionLabel = labelOfBoxText(missionBox, document.MissionLabel);
}

namespace {

// Open with `load` filling FileLines.
template <typename Load>
void openScript(Editor& editor, const std::string& path, Load load) {
  NewHistoryAtEnd freshHistory(editor);
  clearSelection(editor);
  showBlockWithoutSelection(editor.Form1);
  load();
  ++editor.Document.FileChanges;
  editor.Document.FilePath = path;
  editor.Document.NewBlock = false;
  editor.Document.LastFolder = folderOf(path);
  editor.Form1.ListBox1.Clear();
  editor.Document.BlockLines.clear();
  editor.Document.SnapshotLines.clear();
  takeMissionLabelFromBoxText(editor.Document, editor.Form1.ComboBox3);
  cutOutBlock(editor.Document);
  // Every Start marker's entry takes the language's Start caption.
  buildCheckpointList(editor, editor.Texts.StartCaption);
  editor.Document.SnapshotLines.setText(editor.Document.BlockLines.text());
}

}  // namespace

void openScriptFile(Editor& editor, const std::string& path) {
  openScript(editor, path, [&] {
    editor.Document.Around.reset();
    editor.Document.ReadVersion = editor.Document.FileLines.loadFromFile(path);
  });
}

void openScriptFileForBlock(Editor& editor, const std::string& path) {
  std::optional<BlockInFile> found =
      BlockInFile::read(path, labelOfBoxText(editor.Form1.ComboBox3, editor.Document.MissionLabel));
  if (!found) {
    openScriptFile(editor, path);
    return;
  }
  auto around = std::make_shared<const BlockInFile>(std::move(*found));
  openScript(editor, path, [&] {
    editor.Document.FileLines = around->lines();
    editor.Document.ReadVersion = around->version();
    editor.Document.Around = std::move(around);
  });
}

void openScriptBytes(Editor& editor, std::string_view bytes, const std::string& name) {
  openScript(editor, name, [&] {
    editor.Document.Around.reset();
    editor.Document.ReadVersion.reset();
    editor.Document.FileLines.loadFromBytes(bytes, name);
  });
}

void openScriptBlock(Editor& editor, const std::string& path, LineList block,
                     const std::optional<FileVersion>& version) {
  openScript(editor, path, [&] {
    editor.Document.Around.reset();
    editor.Document.ReadVersion = version;
    editor.Document.FileLines = std::move(block);
  });
}

namespace {

// The mission box shows the current mission again.
void showCurrentMission(Editor& editor) {
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    if (missionLabel(static_cast<int>(k)) == editor.Document.MissionLabel) {
      editor.Form1.ComboBox3.Text = std::string(kMissionNames[k]);
      editor.Form1.ComboBox3.ItemIndex = static_cast<int>(k);
    }
  }
}

// A pending change is not dropped without asking: Yes saves it first, Cancel
// keeps the current mission. Returns whether the switch goes on.
bool settlePendingChange(Editor& editor) {
  if (!hasPendingChangeApartFromTags(editor.Document)) return true;
  const MessageAnswer answer = askToSaveChanges(editor);
  if (answer == MessageAnswer::No) return true;
  std::optional<SaveTarget> target;
  if (answer == MessageAnswer::Yes) {
    if (const auto refusal = saveRefusal(editor)) {
      warnIncompleteValues(editor, *refusal);
    } else {
      target = chooseSaveTarget(editor);
    }
  }
  if (!target) {
    showCurrentMission(editor);
    return false;
  }
  // A save that fails leaves the block with its tags, the selection and the
  // fields as they were, so that typing goes on into the same checkpoint.
  const SelectionSnapshot before(editor);
  try {
    untagAll(editor.Document.BlockLines);
    if (!saveToTarget(editor, *target)) {
      before.restore(editor);
      showCurrentMission(editor);
      return false;
    }
  } catch (...) {
    before.restore(editor);
    showCurrentMission(editor);
    throw;
  }
  return true;
}

}  // namespace

void ComboBox3Click(Editor& editor) {
  if (editor.Document.FileLines.empty()) return;
  const int index = editor.Form1.ComboBox3.ItemIndex;
  if (index < 0 || index >= static_cast<int>(kMissionNames.size())) return;
  if (!settlePendingChange(editor)) return;
  NewHistoryAtEnd freshHistory(editor);
  // The new mission starts with nothing selected, also when its block cannot be cut out.
  clearSelection(editor);
  editor.Form1.ListBox1.Clear();
  editor.Document.BlockLines.clear();
  editor.Document.MissionLabel = missionLabel(index);
  try {
    // Another mission's block is cut out of the whole file's lines.
    loadWholeFile(editor.Document);
    cutOutBlock(editor.Document);
    buildCheckpointList(editor, editor.Texts.StartCaption);
  } catch (...) {
    // The previous block's change was settled above; a block that cannot be
    // cut out or listed leaves nothing to edit, and so nothing to save.
    editor.Document.SnapshotLines.setText(editor.Document.BlockLines.text());
    throw;
  }
  editor.Document.SnapshotLines.setText(editor.Document.BlockLines.text());
}

}  // namespace pennaril
