/*
 * Holds the main window's wiring as constant tables: menu commands, menu bar, buttons, value
 * fields and Tab order, plus the lookups over them. Controls are named by pointers to members of
 * FormModel, so an entry holds no model itself and applies to whichever FormModel the caller has.
 * Each table is built on the first call of its function and then handed out by reference to the
 * same vector. Places in the menu command table serve as command numbers, which the list menu and
 * the shortcut lookup return.
 */
#include "editor/window_wiring.h"

#include <algorithm>
#include <iterator>

#include "editor/checkpoint_commands.h"
#include "editor/main_window.h"
#include "editor/new_block.h"
#include "editor/route_menu.h"
#include "editor/saving.h"
#include "editor/value_entry.h"

namespace pennaril {

const std::vector<MenuCommand>& menuCommands() {
  // The values after the shortcuts are positional: readsMissionBox, separatorBefore, inListMenu,
  // showsChanges. A later flag can be set only by writing out the ones before it, so a new field
  // belongs at the end of MenuCommand. Within a shortcut the order is key, shift, listAndMapOnly:
  // {V, false, true} is Ctrl+V for the list and map only, {V, true} is Ctrl+Shift+V everywhere.
  static const std::vector<MenuCommand> commands = {
      {&FormModel::N1, nullptr, N1Click, {{ShortcutKey::N}}, true},
      {&FormModel::N2, nullptr, N2Click, {{ShortcutKey::O}}, true},
      {&FormModel::N3, nullptr, N3Click, {{ShortcutKey::S}}},
      // Ctrl+F4 closes the file; the window closes with Alt+F4.
      {&FormModel::N4, nullptr, N4Click, {{ShortcutKey::F4}}},
      {&FormModel::N7, &FormModel::N6, N7Click, {{ShortcutKey::Z}}},
      {&FormModel::N8, &FormModel::N6, N8Click, {{ShortcutKey::Y}, {ShortcutKey::Z, true}}},
      {&FormModel::N21, &FormModel::N6, nullptr, {{ShortcutKey::D}}, false, true, false, true},
      {&FormModel::N9, nullptr, nullptr, {{ShortcutKey::M}}},
      {&FormModel::N11, &FormModel::N10, RouteInsertClick, {{ShortcutKey::I}}, false, false, true},
      // Delete, the Delete button's command: the list's menu and its key too.
      {&FormModel::N22,
       &FormModel::N10,
       RouteDeleteClick,
       {{ShortcutKey::Delete, false, true}},
       false,
       false,
       true},
      {&FormModel::N12, &FormModel::N10, RouteMoveUpClick, {{ShortcutKey::Up}}, false, false, true},
      {&FormModel::N13,
       &FormModel::N10,
       RouteMoveDownClick,
       {{ShortcutKey::Down}},
       false,
       false,
       true},
      {&FormModel::N14, &FormModel::N10, RouteReverseClick, {}, false, false, true},
      {&FormModel::N15, &FormModel::N10, RouteTransformClick, {}, false, false, true},
      {&FormModel::N16, &FormModel::N10, RouteAimStartClick, {}, false, false, true},
      {&FormModel::N19,
       &FormModel::N10,
       EntryCopyClick,
       {{ShortcutKey::C, false, true}},
       false,
       true,
       true},
      {&FormModel::N20,
       &FormModel::N10,
       EntryPasteClick,
       {{ShortcutKey::V, false, true}},
       false,
       false,
       true},
      {&FormModel::N17,
       &FormModel::N10,
       RouteCopyClick,
       {{ShortcutKey::C, true}},
       false,
       true,
       true},
      {&FormModel::N18,
       &FormModel::N10,
       RoutePasteClick,
       {{ShortcutKey::V, true}},
       false,
       false,
       true},
  };
  return commands;
}

const std::vector<std::size_t>& listMenuCommands() {
  // The lambda runs once, on the first call, and its menuCommands() call builds that table first
  // if need be. The places are not refreshed later, which holds because the table is const.
  static const std::vector<std::size_t> commands = [] {
    std::vector<std::size_t> found;
    // Rising places keep the table's order; with the present table they are 8 (N11) to 18 (N18).
    for (std::size_t i = 0; i < menuCommands().size(); ++i) {
      if (menuCommands()[i].inListMenu) found.push_back(i);
    }
    return found;
  }();
  return commands;
}

// Translates the window's key into a shortcut key, then searches the command table for it. Ctrl+V
// gives place 16 (N20) and Delete alone gives 9 (N22).
std::optional<std::size_t> listAndMapCommand(KeyStroke key) {
  // Delete stands alone; the others go with Ctrl.
  const ShortcutKey wanted = key.key == WindowKey::C        ? ShortcutKey::C
                             : key.key == WindowKey::V      ? ShortcutKey::V
                             : key.key == WindowKey::Delete ? ShortcutKey::Delete
                                                            : ShortcutKey::F4;
  // F4 stands here for "no such key", which works because WindowKey has no F4 of its own. The
  // second test demands Ctrl for C and V and refuses it for Delete, so Ctrl+Delete finds nothing.
  if (wanted == ShortcutKey::F4 || key.control != (wanted != ShortcutKey::Delete))
    return std::nullopt;
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    for (const Shortcut& shortcut : commands[i].shortcuts) {
      // Shift must agree as well: Ctrl+Shift+C finds nothing here, since N17's shortcut is not
      // marked listAndMapOnly.
      if (shortcut.listAndMapOnly && shortcut.key == wanted && shortcut.shift == key.shift)
        return i;
    }
  }
  return std::nullopt;
}

const std::vector<MenuBarEntry>& menuBar() {
  static const std::vector<MenuBarEntry> bar = {
      {&FormModel::N1, MenuBarKind::Command},     {&FormModel::N2, MenuBarKind::Command},
      {&FormModel::N3, MenuBarKind::Command},     {&FormModel::N4, MenuBarKind::Command},
      {&FormModel::N5, MenuBarKind::RecentFiles}, {&FormModel::N6, MenuBarKind::Menu},
      {&FormModel::N10, MenuBarKind::Menu},       {&FormModel::N9, MenuBarKind::Command},
  };
  return bar;
}

const std::vector<ButtonCommand>& buttonCommands() {
  // The last entry has no model, so a caller must test the pointer before reading Enabled through
  // it.
  static const std::vector<ButtonCommand> commands = {
      {&FormModel::Button1, Button1Click},
      {&FormModel::Button2, Button2Click},
      {&FormModel::Button3, Button3Click},
      {nullptr, Button5Click},
  };
  return commands;
}

const std::vector<ValueFieldWiring>& valueFieldWiring() {
  // The order must stay that of kValueFieldControls, because one field number indexes both.
  static const std::vector<ValueFieldWiring> fields = {
      {&FormModel::LabeledEdit1, LabeledEdit1KeyPress, LabeledEdit1KeyUp},
      {&FormModel::LabeledEdit2, LabeledEdit2KeyPress, LabeledEdit2KeyUp},
      {&FormModel::LabeledEdit3, LabeledEdit3KeyPress, LabeledEdit3KeyUp},
      {&FormModel::Edit1, Edit1KeyPress, Edit1KeyUp},
  };
  return fields;
}

const std::vector<WindowControl>& tabOrder() {
  static const std::vector<WindowControl> order = {
      WindowControl::ComboBox2,    WindowControl::ComboBox3,    WindowControl::ListBox1,
      WindowControl::Button1,      WindowControl::Button2,      WindowControl::CheckBox1,
      WindowControl::Button3,      WindowControl::LabeledEdit1, WindowControl::LabeledEdit2,
      WindowControl::LabeledEdit3, WindowControl::Edit1,        WindowControl::ComboBox1,
      WindowControl::Button4,      WindowControl::Button5,
  };
  return order;
}

namespace {

// X, Y, Z and the angle, as in valueFieldWiring().
constexpr WindowControl kValueFieldControls[] = {WindowControl::LabeledEdit1,
                                                 WindowControl::LabeledEdit2,
                                                 WindowControl::LabeledEdit3, WindowControl::Edit1};

}  // namespace

int valueFieldIndex(WindowControl control) {
  const auto found =
      std::find(std::begin(kValueFieldControls), std::end(kValueFieldControls), control);
  // The distance from the start is the field number: LabeledEdit3 gives 2, Button1 gives -1.
  return found == std::end(kValueFieldControls)
             ? -1
             : static_cast<int>(found - std::begin(kValueFieldControls));
}

// The reverse of valueFieldIndex(): 3 gives Edit1, while -1 or 4 gives None instead of reading
// outside the array.
WindowControl valueFieldControl(int field) {
  return field >= 0 && field < static_cast<int>(std::size(kValueFieldControls))
             ? kValueFieldControls[field]
             : WindowControl::None;
}

}  // namespace pennaril
