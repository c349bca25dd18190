// Selecting an entry of the checkpoint list: what the user typed into the
// entry being left must be complete; the new entry's coordinate lines (and
// the Start entry's angle line) are tagged and their values shown in the
// fields.
//
// Entry 0 is the Start entry. Every other entry stands for the record whose
// number line made it when the list was built (or that Add wrote for it),
// whatever number that line holds: an entry added for a Start marker stands
// for none, and the first record's entry when the block has no Start marker
// became the Start entry. So entry p stands for the (p - m)-th number line
// in block order, m being the number of Start markers the list was built
// with; records numbered out of order or with gaps are still found.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace pennaril {

// The pointer enters the list: the selected entry is the one about to be left.
void ListBox1MouseEnter(Editor& editor);

// The user clicked an entry (ListBox1.ItemIndex), whether or not it was
// highlighted already. The selection is refused while a field of the entry
// being left that the user typed into is empty or a lone minus sign (the
// file's own values, even incomplete ones, never keep it): the entry being
// left is put back and MB_CheckpParam_Text shown.
void ListBox1Click(Editor& editor);

// The accepted part of a click on entry `position`: it becomes the selected
// entry, its lines are tagged and its values shown. An entry that stands for
// no record leaves nothing to type into.
void selectEntry(Editor& editor, int position);

// No entry selected and nothing to type into: no highlight, no tag, the
// value fields empty and disabled with Delete.
void clearSelection(Editor& editor);

// The number lines of the block, in block order.
std::vector<int> numberLines(const LineList& block);

// The number line of the record that entry `position` stands for, or -1.
int numberLineOfEntry(const ScriptDocument& document, int position);
// The same for every entry of the list at once.
std::vector<int> numberLinesOfEntries(const Editor& editor);

// Captions every entry as list building does: the Start caption for entry 0
// (and for an entry of a second Start marker), the checkpoint prefix and the
// record's number plus one for the others. Renumbering and a language switch use it.
void recaptionEntries(Editor& editor);

// A field counts as complete when it is neither empty nor only a minus sign.
bool isComplete(const EditModel& field);

// The value field of the selected entry that holds Save back: 0 to 3 for X,
// Y, Z and the angle, or -1 for none. It is the first field the user can
// type into (X, Y and Z while their group is enabled, the angle while its
// group is enabled too) that the user has typed into since it was filled
// and that reads as no number with the decimal comma: empty, a lone minus
// sign, "1,", ",5", "1,2,3" or "1.5". A field still showing the text its
// line held when it was filled never holds Save back, whatever that text:
// the file's own values are saved as they stand.
int fieldHoldingSaveBack(const FormModel& form);

// Whether the values of the selected entry may be saved: no field holds
// Save back. Otherwise Save and the Yes of the save-changes question give
// the warning of saveRefusal and write nothing.
bool selectedValuesCanBeSaved(const FormModel& form);

// The warning that stands for Save while a field holds it back: the field's
// label as the window shows it and its text, in MB_ValueNoNumber_Text; none
// while the values may be saved.
std::optional<std::string> saveRefusal(const Editor& editor);

// Shows `text` as the warning about the values of the selected entry.
void warnIncompleteValues(Editor& editor, const std::string& text);

// What a command that asks the user first changes before the question: the
// selection, the tags, the fields and their states. A command that stops
// (Cancel, a cancelled dialog, a failed save) puts them back as they were.
struct SelectionSnapshot {
  explicit SelectionSnapshot(const Editor& editor);
  void restore(Editor& editor) const;

  ListBoxModel list;
  EditModel x, y, z, angle;
  GroupBoxModel settingsGroup, angleGroup;
  bool deleteEnabled;
  LineList block;
  int selectedNumber, selectedIndex;
  std::string xValue, yValue, zValue, angleValue;
};

}  // namespace pennaril
