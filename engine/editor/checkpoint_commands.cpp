#include "editor/checkpoint_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "editor/checkpoint_selection.h"
#include "script/block_room.h"
#include "script/checkpoint_list.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/route_records.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/text_compare.h"
#include "text/whole_number.h"

namespace pennaril {

namespace {

constexpr std::string_view kCountMarker = "PushS 7861";
void emptyCoordinateFields(FormModel& form) {
  form.LabeledEdit1.fill("");
  form.LabeledEdit2.fill("");
  form.LabeledEdit3.fill("");
}

// The number Add gives a new record: one more than the highest in the block,
// so that it never repeats one left by a deletion without renumbering.
long long nextRecordNumber(const LineList& block) {
  long long highest = -1;
  for (const int i : numberLines(block)) {
    highest =
        std::max<long long>(highest, readWholeNumber(textFromCharacter(block[i], kNumberColumn)));
  }
  return highest + 1;
}

// The X line of the record that entry `position` stands for (the first value
// line among the seven before its number line, as selecting it tags it) and
// the record's last line, its first "ArrayImplode" within 13 lines.
std::pair<int, int> recordOfEntry(const ScriptDocument& document, int position) {
  const int numberLine = numberLineOfEntry(document, position);
  if (numberLine < 0) {
    throw ListIndexError(-1);
  }
  const RecordLines record = recordAt(document.BlockLines, numberLine, "nothing was deleted");
  return {record.first, record.last};
}

}  // namespace

void Button1Click(Editor& editor) {
  checkRoomForCheckpoint(editor.Document);
  HistoryStep step(editor);
  FormModel& form = editor.Form1;
  LineList& block = editor.Document.BlockLines;
  // Checked before anything changes: without a count line there is no place
  // for a new record.
  const int marker = block.find(kCountMarker);
  if (marker < 2) {
    throw missingBlockLine(editor.Document.MissionLabel, "count marker", kCountMarker, marker - 2);
  }
  const long long number = nextRecordNumber(block);

  emptyCoordinateFields(form);
  form.Edit1.fill("");
  untagAll(block);
  form.Button2.Enabled = true;
  const int entries = static_cast<int>(form.ListBox1.Items.size());
  form.ListBox1.Items.push_back(editor.Texts.CheckpointPrefix + std::to_string(number + 1));
  form.ListBox1.ItemIndex = entries;  // selected by the program: no click handler runs

  const std::array<std::string, 10> record = {
      "PushF_x 0", "PushF_y 0",  "PushF_z 0", "PushD 3",  "PushD " + std::to_string(number),
      "PushD 3",   "PushS 5887", "LocalVar",  "ArrayRef", "ArrayImplode"};
  for (std::size_t k = 0; k < record.size(); ++k) {
    block.insert(marker - 1 + static_cast<int>(k), record[k]);
  }
  editor.Selection.XValue = editor.Selection.YValue = editor.Selection.ZValue = "0";
  // The new record's values are the program's, not typed by the user.
  for (EditModel* field : {&form.LabeledEdit1, &form.LabeledEdit2, &form.LabeledEdit3}) {
    field->fill("0");
  }
  editor.Selection.SelectedIndex = entries;
  // The new entry is the selected one: typing goes into it, and leaving it
  // asks for complete values like any selected checkpoint.
  editor.Selection.SelectedNumber = entries - 1;
  form.GroupBox3.SetUsable(true);
  recountRecords(block);
  form.GroupBox5.SetUsable(false);
}

void Button2Click(Editor& editor) {
  FormModel& form = editor.Form1;
  ListBoxModel& list = form.ListBox1;
  if (list.ItemIndex < 1) return;  // the Start record stays; nothing selected, nothing to delete
  HistoryStep step(editor);
  LineList& block = editor.Document.BlockLines;
  const auto [first, last] = recordOfEntry(editor.Document, list.ItemIndex);
  block.replaceLines(first, last, LineList());
  list.Items.erase(list.Items.begin() + list.ItemIndex);

  const int entries = static_cast<int>(list.Items.size());
  const int next = entries == editor.Selection.SelectedIndex ? editor.Selection.SelectedIndex - 1
                                                             : editor.Selection.SelectedIndex;
  if (form.CheckBox1.Checked) {
    renumberCheckpoints(editor);
  } else {
    recountRecords(block);
  }
  // The entry that took the deleted one's place is selected as a click
  // would select it, so typing goes on at once; with no checkpoint left
  // there is nothing to type into.
  if (next >= 1 && next < entries) {
    selectEntry(editor, next);
  } else {
    clearSelection(editor);
  }
}

void renumberCheckpoints(Editor& editor) {
  renumberRecords(editor.Document.BlockLines);
  // Captioned as list building captions them: "Checkpoint 1", one blank.
  recaptionEntries(editor);
}

void Button3Click(Editor& editor) {
  if (editor.Form1.CheckBox1.Checked) {
    editor.ui.showMessage(
        editor.Texts.MB_Recalculation_Text1 + "\r\r" + editor.Texts.MB_Recalculation_Text2,
        editor.Languages.LanguageList.value("MB_Attention"), MessageIcon::Information,
        MessageButtons::Ok);
    return;
  }
  HistoryStep step(editor);
  renumberCheckpoints(editor);
}

}  // namespace pennaril
