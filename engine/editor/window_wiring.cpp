#include "editor/window_wiring.h"

#include "editor/checkpoint_commands.h"
#include "editor/main_window.h"
#include "editor/new_block.h"
#include "editor/saving.h"
#include "editor/value_entry.h"

namespace pennaril {

const std::vector<MenuCommand>& menuCommands() {
  static const std::vector<MenuCommand> commands = {
      {&FormModel::N1, nullptr, N1Click, {{ShortcutKey::N}}},
      {&FormModel::N2, nullptr, N2Click, {{ShortcutKey::O}}},
      {&FormModel::N3, nullptr, N3Click, {{ShortcutKey::S}}},
      // Ctrl+F4 closes the file; the window closes with Alt+F4.
      {&FormModel::N4, nullptr, N4Click, {{ShortcutKey::F4}}},
      {&FormModel::N7, &FormModel::N6, N7Click, {{ShortcutKey::Z}}},
      {&FormModel::N8, &FormModel::N6, N8Click, {{ShortcutKey::Y}, {ShortcutKey::Z, true}}},
  };
  return commands;
}

const std::vector<ButtonCommand>& buttonCommands() {
  static const std::vector<ButtonCommand> commands = {
      {&FormModel::Button1, Button1Click},
      {&FormModel::Button2, Button2Click},
      {&FormModel::Button3, Button3Click},
      {nullptr, Button5Click},
  };
  return commands;
}

const std::vector<ValueFieldWiring>& valueFieldWiring() {
  static const std::vector<ValueFieldWiring> fields = {
      {&FormModel::LabeledEdit1, LabeledEdit1KeyPress, LabeledEdit1KeyUp},
      {&FormModel::LabeledEdit2, LabeledEdit2KeyPress, LabeledEdit2KeyUp},
      {&FormModel::LabeledEdit3, LabeledEdit3KeyPress, LabeledEdit3KeyUp},
      {&FormModel::Edit1, Edit1KeyPress, Edit1KeyUp},
  };
  return fields;
}

}  // namespace pennaril
