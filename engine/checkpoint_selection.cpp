#include "checkpoint_selection.h"

#include "checkpoint_list.h"
#include "checkpoint_values.h"
#include "control_states.h"
#include "line_tags.h"
#include "script_layout.h"
#include "text_compare.h"
#include "unicode.h"

namespace pennaril {

namespace {

constexpr std::string_view kAngleMarker = "PushS 7871";
// The Start record's coordinates stand among the block's first lines.
constexpr int kStartRecordLines = 8;
// A record's coordinate lines lie within the seven lines before its number line.
constexpr int kRecordLinesBeforeNumber = 7;

bool coordinatesComplete(const FormModel& form) {
  return isComplete(form.LabeledEdit1) && isComplete(form.LabeledEdit2) &&
         isComplete(form.LabeledEdit3);
}

// Shows the value of line `j` in the field and marks the line with the tag.
void showAndTag(LineList& block, int j, EditModel& field, std::string& value,
                std::string_view tag) {
  const LineValue shown = valueOfLine(block, j);
  field.Text = shown.shown();
  value = shown.magnitude;
  block.put(j, replaceFirst(block[j], "PushF " + value, std::string(tag) + " " + value));
}

// Fills the first empty coordinate field (X, then Y, else Z) from line `j`
// when it holds a value, and tags the line.
void fillAndTag(Editor& editor, int j) {
  if (!contains(editor.BlockLines[j], "PushF")) return;
  FormModel& form = editor.Form1;
  if (form.LabeledEdit1.Text.empty()) {
    showAndTag(editor.BlockLines, j, form.LabeledEdit1, editor.XValue, kTagX);
  } else if (form.LabeledEdit2.Text.empty()) {
    showAndTag(editor.BlockLines, j, form.LabeledEdit2, editor.YValue, kTagY);
  } else {
    showAndTag(editor.BlockLines, j, form.LabeledEdit3, editor.ZValue, kTagZ);
  }
}

// The angle line stands directly before the angle marker, or two lines
// before it with "NegF" between.
void fillAndTagAngle(Editor& editor) {
  LineList& block = editor.BlockLines;
  const int marker = block.find(kAngleMarker);
  for (int j = marker - 2; j <= marker - 1; ++j) {
    if (contains(block[j], "PushF") && editor.Form1.Edit1.Text.empty()) {
      showAndTag(block, j, editor.Form1.Edit1, editor.AngleValue, kTagAngle);
    }
  }
}

void warnIncompleteValues(Editor& editor) {
  editor.ui.showMessage(editor.MB_CheckpParam_Text, editor.LanguageList.value("MB_Attention"),
                        MessageIcon::Warning, MessageButtons::Ok);
}

}  // namespace

bool isComplete(const EditModel& field) {
  return !field.Text.empty() && field.Text != "-";
}

void ListBox1MouseEnter(Editor& editor) {
  editor.SelectedNumber = editor.Form1.ListBox1.ItemIndex - 1;
}

namespace {

// Whether the text from character 7 of `line` is `wanted`, a number in
// decimal digits. Most lines are told apart by their length alone: with six
// ASCII characters before it, the text from character 7 is the rest of the line.
bool numberTextIs(std::string_view line, std::string_view wanted) {
  const std::size_t prefix = kNumberColumn - 1;
  if (line.size() < prefix + wanted.size()) return false;
  bool asciiPrefix = true;
  for (std::size_t i = 0; i < prefix; ++i) asciiPrefix = asciiPrefix && isAscii(line[i]);
  if (asciiPrefix) return line.size() == prefix + wanted.size() && line.substr(prefix) == wanted;
  return textFromCharacter(line, kNumberColumn) == wanted;
}

}  // namespace

std::vector<int> findRecordsOfNumber(const LineList& block, int number) {
  const std::string wanted = std::to_string(number);
  std::vector<int> found;
  for (int i = 0; i < block.count(); ++i) {
    const std::string_view line = block[i];
    if (numberTextIs(line, wanted) && contains(line, kNumberMark) &&
        block[i - 1] == kNumberNeighbour && block[i + 1] == kNumberNeighbour) {
      found.push_back(i);
    }
  }
  return found;
}

void ListBox1Click(Editor& editor) {
  FormModel& form = editor.Form1;
  // The entry being left keeps the selection until its values are complete.
  const bool leavingStart = editor.SelectedNumber == -1;
  const bool leavingCheckpoint = editor.SelectedNumber >= 0;
  if ((leavingStart && (!coordinatesComplete(form) || !isComplete(form.Edit1))) ||
      (leavingCheckpoint && !coordinatesComplete(form))) {
    form.ListBox1.ItemIndex = editor.SelectedNumber + 1;
    warnIncompleteValues(editor);
    return;
  }

  const int position = form.ListBox1.ItemIndex;
  editor.SelectedIndex = position;
  emptyValueFields(form);
  untagAll(editor.BlockLines);
  form.GroupBox3.SetUsable(true);
  form.GroupBox5.FontColor = TextColor::WindowText;
  // The Start record cannot be deleted: a mission needs its start.
  form.Button2.Enabled = position != 0;

  if (position == 0) {
    form.GroupBox5.SetUsable(true);
    for (int j = 0; j < kStartRecordLines; ++j) fillAndTag(editor, j);
    fillAndTagAngle(editor);
    return;
  }
  form.GroupBox5.SetUsable(false);
  editor.SelectedNumber = position - 1;
  fillAndTagRecords(editor, editor.SelectedNumber);
}

void fillAndTagRecords(Editor& editor, int number) {
  for (const int i : findRecordsOfNumber(editor.BlockLines, number)) {
    for (int j = i - kRecordLinesBeforeNumber; j <= i - 1; ++j) fillAndTag(editor, j);
  }
}

}  // namespace pennaril
