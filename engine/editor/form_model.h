// A plain-data picture of the main window's controls that the handlers read
// and write. The window copies the user's changes in before a handler runs
// and shows the model again afterwards.
#pragma once

#include <string>
#include <vector>

#include "script/script_layout.h"

namespace pennaril {

// The two text colours a control can take: a disabled group is shown greyed
// by the shadow colour, since disabling alone does not grey its controls.
enum class TextColor { WindowText, BtnShadow };

struct ListBoxModel {
  std::vector<std::string> Items;
  int ItemIndex = -1;  // the selected entry, -1 for none

  void Clear() {
    Items.clear();
    ItemIndex = -1;
  }
};

struct ComboBoxModel {
  std::vector<std::string> Items;
  std::string Text;    // what the editable box shows
  int ItemIndex = -1;  // the entry the user picked, -1 for typed text
};

// Hint: the tooltip, one short sentence; none when empty. Filled: the text
// the program last put into the field from the block (a selection, Add,
// Undo, a route command); a Text that differs from it is the user's typing.
struct EditModel {
  std::string Text;
  std::string Hint;
  std::string Filled;

  // The field shows `text` as the program's, not the user's.
  void fill(const std::string& text) { Text = Filled = text; }
  // Whether the user changed the text since the program last filled it.
  bool typedInto() const { return Text != Filled; }
};

struct ButtonModel {
  bool Enabled = true;
  std::string Caption;
  std::string Hint;
};

struct CheckBoxModel {
  bool Enabled = true;
  bool Checked = false;
  std::string Caption;
  std::string Hint;
};

struct GroupBoxModel {
  bool Enabled = true;
  TextColor FontColor = TextColor::WindowText;
  std::string Caption;

  // A disabled group is greyed by its colour, an enabled one shown in window text.
  void SetUsable(bool enabled) {
    Enabled = enabled;
    FontColor = enabled ? TextColor::WindowText : TextColor::BtnShadow;
  }
};

struct MenuItemModel {
  std::string Caption;  // may hold "&" before the access key
  bool Enabled = true;
};

// An open or save dialog: "description|pattern" filter, title, default
// extension, the file name it shows, and the folder it opens in when it
// shows no file name.
struct FileDialogModel {
  std::string Filter;
  std::string Title;
  std::string DefaultExt;
  std::string FileName;
  std::string InitialDir;
};

// The mission box holds the ten missions from the start.
inline ComboBoxModel missionBox() {
  ComboBoxModel box;
  box.Items.assign(kMissionNames.begin(), kMissionNames.end());
  return box;
}

// The controls of the main window as they stand at start-up.
struct FormModel {
  // Nothing is open at start: the checkpoint and settings groups are greyed,
  // their buttons and the check box disabled.
  FormModel() {
    GroupBox1.SetUsable(false);
    Button1.Enabled = false;
    Button2.Enabled = false;
    Button3.Enabled = false;
    CheckBox1.Enabled = false;
    GroupBox3.SetUsable(false);
    GroupBox5.FontColor = TextColor::BtnShadow;
  }

  std::string Caption;  // the window's title
  MenuItemModel N1;     // Create
  MenuItemModel N2;     // Open
  MenuItemModel N3;     // Save
  MenuItemModel N4;     // Close file
  MenuItemModel N5;     // Recent, the recent files
  MenuItemModel N6;     // Edit
  MenuItemModel N7;     // Undo
  MenuItemModel N8;     // Redo
  MenuItemModel N9;     // Map, the route map window
  MenuItemModel N10;    // Route
  MenuItemModel N11;    // Insert checkpoint
  MenuItemModel N12;    // Move up
  MenuItemModel N13;    // Move down
  MenuItemModel N14;    // Reverse route
  MenuItemModel N15;    // Move, rotate and scale route...
  MenuItemModel N16;    // Aim Start at checkpoint 1
  MenuItemModel N17;    // Copy route
  MenuItemModel N18;    // Paste route
  MenuItemModel N19;    // Copy, the selected entry
  MenuItemModel N20;    // Paste, checkpoints after the selected entry
  MenuItemModel N21;    // Show changes, the window of the block's changes
  MenuItemModel N22;    // Delete, the selected checkpoint
  FileDialogModel OpenDialog1;
  FileDialogModel SaveDialog1;

  GroupBoxModel GroupBox2;                 // language group
  ComboBoxModel ComboBox1;                 // language box
  ComboBoxModel ComboBox2;                 // mode box
  ComboBoxModel ComboBox3 = missionBox();  // mission box
  ButtonModel Button4;                     // About

  GroupBoxModel GroupBox1;  // checkpoint group
  ListBoxModel ListBox1;
  ButtonModel Button1;  // Add
  ButtonModel Button2;  // Delete
  ButtonModel Button3;  // Recalculation
  CheckBoxModel CheckBox1;

  GroupBoxModel GroupBox3;  // checkpoint settings group
  GroupBoxModel GroupBox4;  // coordinates group
  EditModel LabeledEdit1;   // X
  EditModel LabeledEdit2;   // Y
  EditModel LabeledEdit3;   // Z
  GroupBoxModel GroupBox5;  // turning-angle group
  EditModel Edit1;          // turning angle
};

}  // namespace pennaril
