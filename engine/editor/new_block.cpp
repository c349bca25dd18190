/*
 * Replaces the open block with one built from a fixed template. Once the user has let the current
 * block go, the file's path and lines are emptied, the list gets its two entries, and the block is
 * put together from the mission label and the template.
 */
#include "editor/new_block.h"

#include "editor/checkpoint_list_box.h"
#include "editor/control_states.h"
#include "editor/main_window.h"
#include "editor/open_and_switch.h"
#include "editor/saving.h"

namespace pennaril {

void N1Click(Editor& editor) {
  if (closeCurrentBlock(editor) == PromptOutcome::Stop) return;
  NewHistoryAtEnd freshHistory(editor);
  editor.Document.FilePath.clear();
  editor.Document.NewBlock = true;
  FormModel& form = editor.Form1;
  form.ListBox1.Clear();
  editor.Document.FileLines.clear();
  editor.Document.Around.reset();
  editor.Document.BlockLines.clear();
  editor.Document.SnapshotLines.clear();

  showBlockWithoutSelection(form);

  setItemCaption(form.ListBox1, 0, editor.Texts.StartCaption);
  setItemCaption(form.ListBox1, 1, editor.Texts.CheckpointPrefix + "1");
  form.ListBox1.ItemIndex = -1;

  takeMissionLabelFromBoxText(editor.Document, editor.Form1.ComboBox3);
  editor.Document.BlockLines.add(editor.Document.MissionLabel);
  for (std::string_view line : kNewBlockTemplate) editor.Document.BlockLines.add(line);
  // With the snapshot equal to the block, a new block counts as unchanged until it is edited.
  editor.Document.SnapshotLines.setText(editor.Document.BlockLines.text());
}

}  // namespace pennaril
