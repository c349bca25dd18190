/*
 * Sets the form's controls in bulk; both show functions write the same seven controls, so neither
 * leaves one over from the other.
 */
#include "editor/control_states.h"

namespace pennaril {

void showBlockWithoutSelection(FormModel& form) {
  form.GroupBox1.SetUsable(true);
  form.GroupBox3.SetUsable(false);
  // Only the colour changes; a leftover Enabled here is harmless to fieldHoldingSaveBack, which
  // tests GroupBox3 first.
  form.GroupBox5.FontColor = TextColor::BtnShadow;
  form.Button1.Enabled = true;
  form.Button2.Enabled = false;
  form.Button3.Enabled = true;
  form.CheckBox1.Enabled = true;
}

void showNoDocument(FormModel& form) {
  form.GroupBox1.SetUsable(false);
  form.GroupBox3.SetUsable(false);
  form.GroupBox5.FontColor = TextColor::BtnShadow;
  form.Button1.Enabled = false;
  form.Button2.Enabled = false;
  form.Button3.Enabled = false;
  form.CheckBox1.Enabled = false;
}

void emptyValueFields(FormModel& form) {
  // selectEntry needs these empty first, since fillAndTag picks its target by the first empty
  // field.
  form.LabeledEdit1.fill("");
  form.LabeledEdit2.fill("");
  form.LabeledEdit3.fill("");
  form.Edit1.fill("");
}

}  // namespace pennaril
