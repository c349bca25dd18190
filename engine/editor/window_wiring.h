// Which handler each command, button and value field of the main window
// runs, and the menu's items with their shortcuts: every front end wires its
// controls from these tables, so that the windows cannot drift apart.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "editor/editor_state.h"

namespace pennaril {

using Handler = void (*)(Editor&);
using KeyPressHandler = void (*)(Editor&, char16_t&, std::size_t, std::size_t);

// The keys the shortcuts use, always together with Ctrl but Delete, which
// is pressed alone; each front end names them in its own toolkit.
enum class ShortcutKey { N, O, S, F4, Z, Y, M, I, Up, Down, C, V, D, Delete };

struct Shortcut {
  ShortcutKey key;
  bool shift = false;
  // The key is the command's only in the checkpoint list and on the route
  // map: everywhere else it stays the control's own (Ctrl+C in a value field
  // copies the field's text, Delete deletes its characters). The menu
  // shows it; the controller runs it from MainWindowController::keyDown
  // and the map's command keys.
  bool listAndMapOnly = false;
};

// The keys the window's own rules know, with Ctrl and Shift; every other
// key is Other and goes to the control.
enum class WindowKey { Other, Tab, Enter, Z, Y, C, V, Delete };

struct KeyStroke {
  WindowKey key = WindowKey::Other;
  bool control = false;
  bool shift = false;
};

// A menu command: its caption in the model, the menu it sits in (none for
// a command directly in the menu bar), what it runs and its shortcuts. Map
// runs no handler (`run` is none): it shows the route map window. Create
// and Open read the mission box's text: after them every box shows what it
// stands for, the one with the focus too.
struct MenuCommand {
  MenuItemModel FormModel::*item;
  MenuItemModel FormModel::*menu;
  Handler run;
  std::vector<Shortcut> shortcuts;
  bool readsMissionBox = false;
  // A line above the command in its menu.
  bool separatorBefore = false;
  // The checkpoint list's own menu (the right button) offers it too.
  bool inListMenu = false;
  // Runs no handler either: shows the Show changes window, not the map.
  bool showsChanges = false;
};

// Create, Open, Save and Close file in the bar; Undo, Redo and Show changes
// in the Edit menu; the route commands in the Route menu; Map in the bar.
const std::vector<MenuCommand>& menuCommands();

// The commands of the checkpoint list's own menu, as places in menuCommands():
// the Route menu's, in its order.
const std::vector<std::size_t>& listMenuCommands();

// The command, as its place in menuCommands(), whose list-and-map-only
// shortcut the key is (Ctrl+C, Ctrl+V, Delete alone); none for any other key.
std::optional<std::size_t> listAndMapCommand(KeyStroke key);

// What stands in the menu bar, left to right: a command of menuCommands(),
// a drop-down menu holding the commands that name it, or the Recent menu
// holding the recent files.
enum class MenuBarKind { Command, Menu, RecentFiles };
struct MenuBarEntry {
  MenuItemModel FormModel::*item;
  MenuBarKind kind;
};
const std::vector<MenuBarEntry>& menuBar();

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

// X, Y, Z and the angle, in the order in which Tab and Enter move between them.
const std::vector<ValueFieldWiring>& valueFieldWiring();

// The main window's controls that take the keyboard focus.
enum class WindowControl {
  None,
  ComboBox2,  // mode box
  ComboBox3,  // mission box
  ListBox1,
  Button1,  // Add
  Button2,  // Delete
  CheckBox1,
  Button3,  // Recalculation
  LabeledEdit1,
  LabeledEdit2,
  LabeledEdit3,
  Edit1,
  ComboBox1,  // language box
  Button4,    // About
  Button5,    // Donate
};

// The controls in reading order, the order in which Tab moves through them:
// the boxes on top, the checkpoint group, the value fields, the language
// box, About and Donate.
const std::vector<WindowControl>& tabOrder();

// The value field a control is (0 to 3 as in valueFieldWiring()), or -1;
// and the control of value field `field`.
int valueFieldIndex(WindowControl control);
WindowControl valueFieldControl(int field);

}  // namespace pennaril
