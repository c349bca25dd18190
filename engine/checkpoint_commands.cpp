/*
 * Adds, deletes and renumbers checkpoints, which live both as entries of ListBox1 and as records
 * in the block. Entry 0 is the Start entry; once renumbered, entry i stands for record number i -
 * 1. The selected record is known by the tags on its coordinate lines: adding writes them, and
 * deleting searches for the tagged X line. Line positions are searched for in each command, since
 * inserting and deleting shift them.
 */
#include "checkpoint_commands.h"

#include <array>
#include <string>

#include "block_room.h"
#include "checkpoint_list.h"
#include "checkpoint_selection.h"
#include "errors.h"
#include "line_tags.h"
#include "script_layout.h"

namespace pennaril {

namespace {

constexpr std::string_view kCountMarker = "PushS 7861";
constexpr std::string_view kRecordEnd = "ArrayImplode";

// The count line stands directly before the count marker.
void setCountLine(LineList& block, long long count) {
  const int marker = block.find(kCountMarker);
  block.put(marker - 1, "PushD " + std::to_string(count));
}

int countNumberLines(const LineList& block) {
  int count = 0;
  for (int i = 0; i < block.count(); ++i) count += isNumberLine(block, i) ? 1 : 0;
  return count;
}

// The count the game reads follows the records, where the block has a count line.
void recountRecords(LineList& block) {
  // Below 1 means no marker (negative), or a marker on the first line with nothing before it.
  if (block.find(kCountMarker) < 1) return;
  setCountLine(block, countNumberLines(block));
}

void emptyCoordinateFields(FormModel& form) {
  form.LabeledEdit1.Text.clear();
  form.LabeledEdit2.Text.clear();
  form.LabeledEdit3.Text.clear();
}

}  // namespace

void Button1Click(Editor& editor) {
  checkRoomForCheckpoint(editor);
  FormModel& form = editor.Form1;
  emptyCoordinateFields(form);
  form.Edit1.Text.clear();
  // The old tags go before the new record brings its own, so that Button2Click's search for
  // "PushF_x" does not meet an earlier selection.
  untagAll(editor.BlockLines);
  form.Button2.Enabled = true;
  // Taken before the new entry is added, so it counts the Start entry but not the new one. With
  // Start and two checkpoints it is 3: the caption ends in 3, the record number is 2 and the count
  // line becomes 3.
  const int entries = static_cast<int>(form.ListBox1.Items.size());
  form.ListBox1.Items.push_back(editor.CheckpointPrefix + std::to_string(entries));
  form.ListBox1.ItemIndex = entries;  // selected by the program: no click handler runs

  LineList& block = editor.BlockLines;
  const int marker = block.find(kCountMarker);
  if (marker < 2) throw ListIndexError(marker - 2);
  const std::array<std::string, 10> record = {
      "PushF_x 0", "PushF_y 0",  "PushF_z 0", "PushD 3",  "PushD " + std::to_string(entries - 1),
      "PushD 3",   "PushS 5887", "LocalVar",  "ArrayRef", "ArrayImplode"};
  // The count line is at marker - 1, so the record goes in above it and pushes it down together
  // with the marker; adding k keeps the ten lines in order.
  for (std::size_t k = 0; k < record.size(); ++k) {
    block.insert(marker - 1 + static_cast<int>(k), record[k]);
  }
  editor.XValue = editor.YValue = editor.ZValue = "0";
  // The fields must show the same 0 as the record, because Button2Click builds its search text
  // from the X field.
  form.LabeledEdit1.Text = form.LabeledEdit2.Text = form.LabeledEdit3.Text = "0";
  editor.SelectedIndex = entries;
  setCountLine(block, entries);
  form.GroupBox5.SetUsable(false);
}

void Button2Click(Editor& editor) {
  FormModel& form = editor.Form1;
  if (form.ListBox1.ItemIndex == 0) return;  // the Start record stays
  LineList& block = editor.BlockLines;

  // The X line, found as the write rule wrote it: a minus sign in front
  // stands for the "NegF" line below.
  std::string_view x = form.LabeledEdit1.Text;
  if (x.starts_with('-')) x.remove_prefix(1);
  const int first = block.find("PushF_x " + std::string(x));
  if (first < 0) throw ListIndexError(first);
  // Takes the first end line among the kLongestRecordLines lines that start with the X line. Both
  // errors are thrown before the block or the list is changed.
  int last = -1;
  for (int k = first; k < block.count() && k < first + kLongestRecordLines && last < 0; ++k) {
    if (block[k] == kRecordEnd) last = k;
  }
  if (last < 0) {
    throw EditorError("The checkpoint record at line " + std::to_string(first + 1) +
                      " does not end with \"ArrayImplode\" within " +
                      std::to_string(kLongestRecordLines) + " lines; nothing was deleted");
  }
  block.replaceLines(first, last, LineList());

  ListBoxModel& list = form.ListBox1;
  if (list.ItemIndex >= 0 && list.ItemIndex < static_cast<int>(list.Items.size())) {
    list.Items.erase(list.Items.begin() + list.ItemIndex);
  }
  const int entries = static_cast<int>(list.Items.size());
  // Normally the entry that moved up into the gap is selected. When the last one was deleted, the
  // selection steps back: deleting index 3 of 4 entries leaves 3, which equals SelectedIndex, so
  // next is 2.
  const int next =
      entries == editor.SelectedIndex ? editor.SelectedIndex - 1 : editor.SelectedIndex;
  list.ItemIndex = next >= 0 && next < entries ? next : -1;
  // With the Start entry (or nothing) selected now, there is nothing to delete.
  form.Button2.Enabled = list.ItemIndex > 0;

  // The order matters here: fillAndTagRecords looks records up by number, and that matches the
  // list position only after renumbering. It also fills the first empty field, so the old
  // coordinates must be cleared before it runs.
  if (form.CheckBox1.Checked) {
    renumberCheckpoints(editor);
    emptyCoordinateFields(form);
    editor.SelectedNumber = list.ItemIndex < 0 ? -2 : list.ItemIndex - 1;
    fillAndTagRecords(editor, editor.SelectedNumber);
  } else {
    recountRecords(block);
  }
}

void renumberCheckpoints(Editor& editor) {
  ListBoxModel& list = editor.Form1.ListBox1;
  // Starts at 1 to leave the Start caption alone. Captions count from 1 and record numbers from 0,
  // so entry 1 goes with "PushD 0".
  for (std::size_t i = 1; i < list.Items.size(); ++i) {
    setItemCaption(list, static_cast<int>(i), editor.CheckpointPrefix + " " + std::to_string(i));
  }
  LineList& block = editor.BlockLines;
  int number = 0;
  for (int k = 0; k < block.count(); ++k) {
    if (isNumberLine(block, k)) block.put(k, "PushD " + std::to_string(number++));
  }
  recountRecords(block);
}

void Button3Click(Editor& editor) {
  // With the box checked, each deletion already renumbers, so a message is all that is given.
  if (editor.Form1.CheckBox1.Checked) {
    editor.ui.showMessage(editor.MB_Recalculation_Text1 + "\r\r" + editor.MB_Recalculation_Text2,
                          editor.LanguageList.value("MB_Attention"), MessageIcon::Information,
                          MessageButtons::Ok);
    return;
  }
  renumberCheckpoints(editor);
}

}  // namespace pennaril
