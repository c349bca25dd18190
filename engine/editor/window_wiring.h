// Which handler each command, button and value field of the main window
// runs, and the menu's items with their shortcuts: every front end wires its
// controls from these tables, so that the windows cannot drift apart.
#pragma once

#include <cstddef>
#include <vector>

#include "editor/editor_state.h"

namespace pennaril {

using Handler = void (*)(Editor&);
using KeyPressHandler = void (*)(Editor&, char16_t&, std::size_t, std::size_t);

// The keys the shortcuts use, always together with Ctrl; each front end
// names them in its own toolkit.
enum class ShortcutKey { N, O, S, F4, Z, Y };

struct Shortcut {
  ShortcutKey key;
  bool shift = false;
};

// A menu command: its caption in the model, the menu it sits in (none for
// a command directly in the menu bar), what it runs and its shortcuts.
struct MenuCommand {
  MenuItemModel FormModel::*item;
  MenuItemModel FormModel::*menu;
  Handler run;
  std::vector<Shortcut> shortcuts;
};

// Create, Open, Save and Close file in the bar; Undo and Redo in the Edit menu.
const std::vector<MenuCommand>& menuCommands();

// A push button with its model (none for the fixed Donate button) and handler.
struct ButtonCommand {
  ButtonModel FormModel::*button;
  Handler run;
};

// Add, Delete, Recalculation and Donate. About opens a window and runs nothing.
const std::vector<ButtonCommand>& buttonCommands();

// A value field: its model and the handlers of a typed and of a released key.
struct ValueFieldWiring {
  EditModel FormModel::*model;
  KeyPressHandler keyPress;
  Handler keyUp;
};

// X, Y, Z and the angle, in the order in which Tab moves between them.
const std::vector<ValueFieldWiring>& valueFieldWiring();

}  // namespace pennaril
