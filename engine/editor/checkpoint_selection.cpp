#include "editor/checkpoint_selection.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "editor/control_states.h"
#include "editor/value_entry.h"
#include "script/checkpoint_list.h"
#include "script/checkpoint_values.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "text/text_compare.h"
#include "text/unicode.h"
#include "text/whole_number.h"

namespace pennaril {

namespace {

constexpr std::string_view kAngleMarker = "PushS 7871";
// The Start record's coordinates stand among the block's first lines.
constexpr int kStartRecordLines = 8;
// A record's coordinate lines lie within the seven lines before its number line.
constexpr int kRecordLinesBeforeNumber = 7;

// A field holds the entry back while the user's typing left it incomplete;
// the text it was filled with, even an empty one, never does.
bool typedComplete(const EditModel& field) {
  return !field.typedInto() || isComplete(field);
}

bool coordinatesComplete(const FormModel& form) {
  return typedComplete(form.LabeledEdit1) && typedComplete(form.LabeledEdit2) &&
         typedComplete(form.LabeledEdit3);
}

// Shows the value of line `j` in the field and marks the line with the tag.
void showAndTag(LineList& block, int j, EditModel& field, std::string& value,
                std::string_view tag) {
  const LineValue shown = valueOfLine(block, j);
  field.fill(shown.shown());
  value = shown.magnitude;
  block.put(j, replaceFirst(block[j], "PushF " + value, std::string(tag) + " " + value));
}

// Fills the first empty coordinate field (X, then Y, else Z) from line `j`
// when it holds a value, and tags the line.
void fillAndTag(Editor& editor, int j) {
  if (!contains(editor.Document.BlockLines[j], "PushF")) return;
  FormModel& form = editor.Form1;
  if (form.LabeledEdit1.Text.empty()) {
    showAndTag(editor.Document.BlockLines, j, form.LabeledEdit1, editor.Selection.XValue, kTagX);
  } else if (form.LabeledEdit2.Text.empty()) {
    showAndTag(editor.Document.BlockLines, j, form.LabeledEdit2, editor.Selection.YValue, kTagY);
  } else {
    showAndTag(editor.Document.BlockLines, j, form.LabeledEdit3, editor.Selection.ZValue, kTagZ);
  }
}

// The angle line stands directly before the angle marker, or two lines
// before it with "NegF" between. Without one there is no angle to type, so
// the angle group is switched off before the error.
void fillAndTagAngle(Editor& editor) {
  LineList& block = editor.Document.BlockLines;
  const int marker = block.find(kAngleMarker);
  if (marker < 2) {
    editor.Form1.GroupBox5.SetUsable(false);
    if (marker < 0) {
      throw missingBlockLine(editor.Document.MissionLabel, "angle marker", kAngleMarker,
                             marker - 2);
    }
    throw missingBlockLine(editor.Document.MissionLabel, "turning-angle", "PushF", marker - 2);
  }
  for (int j = marker - 2; j <= marker - 1; ++j) {
    if (contains(block[j], "PushF") && editor.Form1.Edit1.Text.empty()) {
      showAndTag(block, j, editor.Form1.Edit1, editor.Selection.AngleValue, kTagAngle);
    }
  }
}

// The entry being left keeps the selection until its values are complete.
// Only fields the user can type into are looked at: with nothing selected,
// or an entry that has nothing to type, there is nothing to complete.
bool leavingIsRefused(const Editor& editor) {
  const FormModel& form = editor.Form1;
  if (!form.GroupBox3.Enabled) return false;
  if (editor.Selection.SelectedNumber == -1) {
    return !coordinatesComplete(form) || (form.GroupBox5.Enabled && !typedComplete(form.Edit1));
  }
  return editor.Selection.SelectedNumber >= 0 && !coordinatesComplete(form);
}

// X, Y, Z and the angle, in the order Tab moves between them.
std::array<const EditModel*, 4> valueFields(const FormModel& form) {
  return {&form.LabeledEdit1, &form.LabeledEdit2, &form.LabeledEdit3, &form.Edit1};
}

// The label the window shows at value field `field`: the coordinates' are the
// same in every language, the angle's is its group's caption.
std::string valueFieldLabel(const Editor& editor, int field) {
  constexpr std::array<std::string_view, 3> kCoordinateLabels = {"X", "Y", "Z"};
  if (field < 3) return std::string(kCoordinateLabels[static_cast<std::size_t>(field)]);
  return editor.Languages.LanguageList.value("TurningAngle");
}

int countStartMarkers(const LineList& block) {
  int markers = 0;
  for (int i = 0; i < std::min(kStartMarkerLines, block.count()); ++i) {
    markers += contains(block[i], kStartMarker) ? 1 : 0;
  }
  return markers;
}

}  // namespace

bool isComplete(const EditModel& field) {
  return !field.Text.empty() && field.Text != "-";
}

int fieldHoldingSaveBack(const FormModel& form) {
  if (!form.GroupBox3.Enabled) return -1;
  const auto fields = valueFields(form);
  const int typeable = form.GroupBox5.Enabled ? 4 : 3;
  for (int k = 0; k < typeable; ++k) {
    const EditModel& field = *fields[static_cast<std::size_t>(k)];
    if (field.typedInto() && !isNumberWithDecimalComma(field.Text)) return k;
  }
  return -1;
}

bool selectedValuesCanBeSaved(const FormModel& form) {
  return fieldHoldingSaveBack(form) < 0;
}

std::optional<std::string> saveRefusal(const Editor& editor) {
  const int field = fieldHoldingSaveBack(editor.Form1);
  if (field < 0) return std::nullopt;
  const std::string& text = valueFields(editor.Form1)[static_cast<std::size_t>(field)]->Text;
  // A language file without the named warning still tells that the values are incomplete.
  const std::string& warning = editor.Texts.MB_ValueNoNumber_Text;
  if (warning.empty()) return editor.Texts.MB_CheckpParam_Text;
  return replaceFirst(replaceFirst(warning, "%1", valueFieldLabel(editor, field)), "%2", text);
}

void warnIncompleteValues(Editor& editor, const std::string& text) {
  editor.ui.showMessage(text, editor.Languages.LanguageList.value("MB_Attention"),
                        MessageIcon::Warning, MessageButtons::Ok);
}

void ListBox1MouseEnter(Editor& editor) {
  editor.Selection.SelectedNumber = editor.Form1.ListBox1.ItemIndex - 1;
}

std::vector<int> numberLines(const LineList& block) {
  std::vector<int> found;
  for (int i = 1; i + 1 < block.count(); ++i) {
    if (isNumberLine(block, i)) found.push_back(i);
  }
  return found;
}

int numberLineOfEntry(const ScriptDocument& document, int position) {
  if (position < 1) return -1;
  const LineList& block = document.BlockLines;
  const int ordinal = position - countStartMarkers(block);
  if (ordinal < 0) return -1;
  int seen = 0;
  for (int i = 1; i + 1 < block.count(); ++i) {
    if (isNumberLine(block, i) && seen++ == ordinal) return i;
  }
  return -1;
}

std::vector<int> numberLinesOfEntries(const Editor& editor) {
  const std::vector<int> lines = numberLines(editor.Document.BlockLines);
  const int markers = countStartMarkers(editor.Document.BlockLines);
  const std::size_t count = editor.Form1.ListBox1.Items.size();
  std::vector<int> result(count, -1);
  for (std::size_t p = 1; p < count; ++p) {
    const long long ordinal = static_cast<long long>(p) - markers;
    if (ordinal >= 0 && ordinal < static_cast<long long>(lines.size())) {
      result[p] = lines[static_cast<std::size_t>(ordinal)];
    }
  }
  return result;
}

void recaptionEntries(Editor& editor) {
  const LineList& block = editor.Document.BlockLines;
  const std::vector<int> lines = numberLines(block);
  const int markers = countStartMarkers(block);
  auto& items = editor.Form1.ListBox1.Items;
  for (std::size_t p = 0; p < items.size(); ++p) {
    const long long ordinal = static_cast<long long>(p) - markers;
    if (p == 0 || ordinal < 0 || ordinal >= static_cast<long long>(lines.size())) {
      items[p] = editor.Texts.StartCaption;
      continue;
    }
    const int number = readWholeNumber(
        textFromCharacter(block[lines[static_cast<std::size_t>(ordinal)]], kNumberColumn));
    items[p] = editor.Texts.CheckpointPrefix + std::to_string(static_cast<long long>(number) + 1);
  }
}

void ListBox1Click(Editor& editor) {
  editor.History.closeRun(editor);  // typing into another entry is another step
  FormModel& form = editor.Form1;
  if (leavingIsRefused(editor)) {
    form.ListBox1.ItemIndex = editor.Selection.SelectedNumber + 1;
    warnIncompleteValues(editor, editor.Texts.MB_CheckpParam_Text);
    return;
  }
  selectEntry(editor, form.ListBox1.ItemIndex);
}

void selectEntry(Editor& editor, int position) {
  FormModel& form = editor.Form1;
  if (position < 0 || position >= static_cast<int>(form.ListBox1.Items.size())) {
    clearSelection(editor);
    return;
  }
  form.ListBox1.ItemIndex = position;
  editor.Selection.SelectedIndex = position;
  editor.Selection.SelectedNumber = position - 1;
  emptyValueFields(form);
  untagAll(editor.Document.BlockLines);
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
  const int numberLine = numberLineOfEntry(editor.Document, position);
  if (numberLine < 0) {
    // An entry of a second Start marker: nothing to show, type or delete.
    form.GroupBox3.SetUsable(false);
    form.Button2.Enabled = false;
    return;
  }
  for (int j = numberLine - kRecordLinesBeforeNumber; j < numberLine; ++j) fillAndTag(editor, j);
}

void clearSelection(Editor& editor) {
  FormModel& form = editor.Form1;
  form.ListBox1.ItemIndex = -1;
  editor.Selection.SelectedNumber = -2;
  untagAll(editor.Document.BlockLines);
  form.GroupBox3.SetUsable(false);
  form.GroupBox5.FontColor = TextColor::BtnShadow;
  form.Button2.Enabled = false;
  emptyValueFields(form);
}

SelectionSnapshot::SelectionSnapshot(const Editor& editor)
    : list(editor.Form1.ListBox1),
      x(editor.Form1.LabeledEdit1),
      y(editor.Form1.LabeledEdit2),
      z(editor.Form1.LabeledEdit3),
      angle(editor.Form1.Edit1),
      settingsGroup(editor.Form1.GroupBox3),
      angleGroup(editor.Form1.GroupBox5),
      deleteEnabled(editor.Form1.Button2.Enabled),
      block(editor.Document.BlockLines),
      selectedNumber(editor.Selection.SelectedNumber),
      selectedIndex(editor.Selection.SelectedIndex),
      xValue(editor.Selection.XValue),
      yValue(editor.Selection.YValue),
      zValue(editor.Selection.ZValue),
      angleValue(editor.Selection.AngleValue) {}

void SelectionSnapshot::restore(Editor& editor) const {
  FormModel& form = editor.Form1;
  form.ListBox1 = list;
  form.LabeledEdit1 = x;
  form.LabeledEdit2 = y;
  form.LabeledEdit3 = z;
  form.Edit1 = angle;
  form.GroupBox3 = settingsGroup;
  form.GroupBox5 = angleGroup;
  form.Button2.Enabled = deleteEnabled;
  editor.Document.BlockLines = block;
  editor.Selection.SelectedNumber = selectedNumber;
  editor.Selection.SelectedIndex = selectedIndex;
  editor.Selection.XValue = xValue;
  editor.Selection.YValue = yValue;
  editor.Selection.ZValue = zValue;
  editor.Selection.AngleValue = angleValue;
}

}  // namespace pennaril
