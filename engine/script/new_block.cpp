/*
 * Replaces the open block with a fresh one built in memory from the mission label and a fixed
 * template, with no file behind it.
 */
#include "new_block.h"

#include "checkpoint_list.h"
#include "control_states.h"
#include "main_window.h"
#include "saving.h"
#include "script_document.h"

namespace pennaril {

void N1Click(Editor& editor) {
  // This has to come first: on Stop, nothing below has been cleared yet.
  if (closeCurrentBlock(editor) == PromptOutcome::Stop) return;
  NewHistoryAtEnd freshHistory(editor);
  editor.FilePath.clear();
  editor.NewBlock = true;
  FormModel& form = editor.Form1;
  form.ListBox1.Clear();
  editor.FileLines.clear();
  editor.BlockLines.clear();
  editor.SnapshotLines.clear();

  showBlockWithoutSelection(form);

  setItemCaption(form.ListBox1, 0, editor.StartCaption);
  setItemCaption(form.ListBox1, 1, editor.CheckpointPrefix + "1");
  form.ListBox1.ItemIndex = -1;

  takeMissionLabelFromBoxText(editor);
  editor.BlockLines.add(editor.MissionLabel);
  for (std::string_view line : kNewBlockTemplate) editor.BlockLines.add(line);
  // Copied last, so the snapshot equals the finished block, label line included.
  editor.SnapshotLines.setText(editor.BlockLines.text());
}

}  // namespace pennaril
