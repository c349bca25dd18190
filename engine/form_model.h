// A plain-data picture of the main window's controls that the handlers read
// and write. The window copies the user's changes in before a handler runs
// and shows the model again afterwards.
#pragma once

#include <string>
#include <vector>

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

struct EditModel {
  std::string Text;
};

struct ButtonModel {
  bool Enabled = true;
};

struct CheckBoxModel {
  bool Enabled = true;
  bool Checked = false;
};

struct GroupBoxModel {
  bool Enabled = true;
  TextColor FontColor = TextColor::WindowText;
};

// The controls of the main window as they stand at start-up.
struct FormModel {
  ComboBoxModel ComboBox1;  // language box
  ComboBoxModel ComboBox2;  // mode box
  ComboBoxModel ComboBox3;  // mission box

  GroupBoxModel GroupBox1{false, TextColor::BtnShadow};  // checkpoint group
  ListBoxModel ListBox1;
  ButtonModel Button1{false};  // Add
  ButtonModel Button2{false};  // Delete
  ButtonModel Button3{false};  // Recalculation
  CheckBoxModel CheckBox1{false, false};

  GroupBoxModel GroupBox3{false, TextColor::BtnShadow};  // checkpoint settings group
  EditModel LabeledEdit1;                                // X
  EditModel LabeledEdit2;                                // Y
  EditModel LabeledEdit3;                                // Z
  GroupBoxModel GroupBox5{true, TextColor::BtnShadow};   // turning-angle group
  EditModel Edit1;                                       // turning angle
};

}  // namespace pennaril
