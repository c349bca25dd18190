/*
 * Runs the main window's controller against a scripted view and a scripted user, so that its
 * behaviour is tested without a toolkit. A test changes the view's own copy of the controls and
 * then reports the event; the controller takes those controls into the editor's form, runs the
 * handler and shows the form again. The test then reads the view, the editor and the user's record
 * of boxes. Answers and file choices must be set in the user before the event that asks for them.
 * A few tests at the end call the drop and diff functions directly.
 */
#include "editor/main_window_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

#include "editor/route_map_scene.h"
#include "editor/route_menu.h"
#include "editor/showing_user_interface.h"
#include "editor/window_texts.h"
#include "program_folder.h"
#include "script/checkpoint_table.h"
#include "script/script_layout.h"
#include "text/json_reader.h"

namespace pennaril {
namespace {

// A window that holds its controls as a model of its own, records what the
// controller tells it and answers its questions as the test sets them.
class ScriptedView : public MainWindowView {
 public:
  // What the controls hold: shown by the controller, typed into by the test.
  FormModel controls;
  // Grows for as long as the fixture lives, so a test notes the value before an event and checks
  // the difference, as with `shownBefore + 1`.
  int controlsShown = 0;
  std::string title;
  std::vector<std::string> recent;
  int recentShown = 0;
  std::vector<std::string> locales;
  std::vector<int> listWidths;
  std::vector<std::string> measured;
  // Stands for the kind of toolkit: true for one whose list must be told how wide its entries are,
  // false for one whose list works that out itself and must cause no measuring.
  bool listNeedsWidth = true;
  int mapShown = 0;
  int mapOpened = 0;
  int aboutOpened = 0;
  int ownedClosed = 0;
  // The Show changes window: whether it is open, and each text it was given.
  bool changesWindow = false;
  // Opening the window and refreshing it both append here, so the size counts every text given,
  // the first one included.
  std::vector<ChangesText> changesShown;

  WindowControl focused = WindowControl::None;
  // Holds the controller's calls of focus() alone. Tests that put the focus somewhere assign
  // `focused` directly, which leaves no entry here.
  std::vector<std::pair<WindowControl, bool>> focusCalls;
  // Controls the test declares unusable; besides them, a control is usable
  // as its model and its groups say, unless `followsModel` is off.
  std::set<WindowControl> unusable;
  // Turned off by the Tab tests, which open no file: `unusable` alone then decides, whatever the
  // groups in the model say.
  bool followsModel = true;

  // Hands back only what a user can alter: the text and row of each box, the list's row, the check
  // mark and the value fields. Items and Enabled flags are not copied, so a handler finds those as
  // the editor's own form has them, even if a test changed them in `controls`.
  void takeControls(FormModel& form) override {
    for (auto box : {&FormModel::ComboBox1, &FormModel::ComboBox2, &FormModel::ComboBox3}) {
      (form.*box).Text = (controls.*box).Text;
      (form.*box).ItemIndex = (controls.*box).ItemIndex;
    }
    form.ListBox1.ItemIndex = controls.ListBox1.ItemIndex;
    form.CheckBox1.Checked = controls.CheckBox1.Checked;
    // Goes through the same wiring table the controller's field numbers refer to, so field 0 here
    // is the field that `typeInto(controller, 0, ...)` changes.
    for (const ValueFieldWiring& field : valueFieldWiring()) {
      (form.*field.model).Text = (controls.*field.model).Text;
    }
  }
  void showControls(const FormModel& form) override {
    // The copy must come before the focus check below, because usable() reads `controls`: with the
    // old model a control that was just disabled would keep the focus.
    controls = form;
    ++controlsShown;
    // A toolkit takes the focus from a control that can no longer have it.
    if (focused != WindowControl::None && !usable(focused)) focused = WindowControl::None;
  }
  void showTitle(const std::string& text) override { title = text; }
  void showRecentFiles(const std::vector<std::string>& captions) override {
    recent = captions;
    ++recentShown;
  }
  void showToolkitLanguage(const std::string& locale) override { locales.push_back(locale); }
  bool needsListWidth() const override { return listNeedsWidth; }
  void showListWidth(int width) override { listWidths.push_back(width); }
  void showMap(const Editor&) override { ++mapShown; }
  void openMap(const Editor&) override { ++mapOpened; }
  void openAbout() override { ++aboutOpened; }
  void openChanges(const ChangesText& text) override {
    changesWindow = true;
    changesShown.push_back(text);
  }
  // Once openChanges() has run this stays true for the rest of the test, as nothing in the view
  // closes the window again.
  bool changesOpen() const override { return changesWindow; }
  void showChanges(const ChangesText& text) override { changesShown.push_back(text); }
  void closeOwnedWindows() override { ++ownedClosed; }
  WindowControl focusedControl() const override { return focused; }
  // The test's own set is asked first and wins over the model, so a control can be made unusable
  // although its groups and its Enabled flag would allow it.
  bool usable(WindowControl control) const override {
    if (unusable.contains(control)) return false;
    return !followsModel || enabledInModel(control);
  }
  void focus(WindowControl control, bool selectAll) override {
    focusCalls.emplace_back(control, selectAll);
    focused = control;
  }
  // Every character byte counts 6, so "Checkpoint 10" with its 13 bytes is 78 wide and a test can
  // work out the expected width from the text alone. The interface makes this method const, hence
  // the cast to record the call; the cast is allowed because the fixture's view is not a const
  // object.
  int textWidth(const std::string& text) const override {
    const_cast<ScriptedView*>(this)->measured.push_back(text);
    return 6 * static_cast<int>(text.size());
  }

  // The user types into a value field: the key goes down there, the
  // field's text changes, and the key comes up.
  void typeInto(MainWindowController& controller, std::size_t field, const std::string& text) {
    // Assigned directly and not through focus(), so that typing adds nothing to `focusCalls`.
    focused = valueFieldControl(static_cast<int>(field));
    // The press has to reach the controller before the release: a release in a field where no key
    // went down writes nothing. The text changes between the two, so it is the release that finds
    // the new text.
    controller.keyDown(focused, {}, 'T');
    (controls.*valueFieldWiring()[field].model).Text = text;
    controller.keyUpInField(field, 'T', false);
  }

 private:
  // Answers as nested controls would: a control is usable only if the groups around it are enabled
  // too. LabeledEdit1 needs both GroupBox3 and GroupBox4, Edit1 needs GroupBox3 and GroupBox5, and
  // a button in GroupBox1 needs the group and its own flag.
  bool enabledInModel(WindowControl control) const {
    const FormModel& f = controls;
    const bool checkpoints = f.GroupBox1.Enabled;
    const bool settings = f.GroupBox3.Enabled;
    switch (control) {
      case WindowControl::ListBox1:
        return checkpoints;
      case WindowControl::Button1:
        return checkpoints && f.Button1.Enabled;
      case WindowControl::Button2:
        return checkpoints && f.Button2.Enabled;
      case WindowControl::Button3:
        return checkpoints && f.Button3.Enabled;
      case WindowControl::CheckBox1:
        return checkpoints && f.CheckBox1.Enabled;
      case WindowControl::LabeledEdit1:
      case WindowControl::LabeledEdit2:
      case WindowControl::LabeledEdit3:
        return settings && f.GroupBox4.Enabled;
      case WindowControl::Edit1:
        return settings && f.GroupBox5.Enabled;
      case WindowControl::ComboBox1:
        return f.GroupBox2.Enabled;
      case WindowControl::Button4:
        return f.Button4.Enabled;
      // Controls without a case, such as ComboBox2, ComboBox3 and Button5, count as usable at any
      // time; None does not.
      default:
        return control != WindowControl::None;
    }
  }
};

// The two flags are Ctrl and then Shift: Shift+Tab sets the second, Ctrl+Z the first, and
// Ctrl+Shift+Z both.
constexpr KeyStroke kTab{WindowKey::Tab, false, false};
constexpr KeyStroke kShiftTab{WindowKey::Tab, false, true};
constexpr KeyStroke kEnter{WindowKey::Enter, false, false};
constexpr KeyStroke kShiftEnter{WindowKey::Enter, false, true};
constexpr KeyStroke kUndo{WindowKey::Z, true, false};
constexpr KeyStroke kRedo{WindowKey::Y, true, false};
constexpr KeyStroke kShiftRedo{WindowKey::Z, true, true};
constexpr KeyStroke kCopy{WindowKey::C, true, false};
constexpr KeyStroke kPaste{WindowKey::V, true, false};

// The controller takes a command as its position in menuCommands(). Looking the position up by the
// form's item keeps the tests independent of the order of that table, and an item that is not in
// it ends the test with an exception instead of running another command.
std::size_t commandIndex(MenuItemModel FormModel::*item) {
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].item == item) return i;
  }
  throw std::logic_error("no such command");
}

// The same lookup for buttonClick(), which takes a position in buttonCommands().
std::size_t buttonIndex(ButtonModel FormModel::*button) {
  const std::vector<ButtonCommand>& buttons = buttonCommands();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].button == button) return i;
  }
  throw std::logic_error("no such button");
}

// Gives each test a started controller with no file open, undo switched on and recent files kept.
// The two script files have the same content, so after switching from one to the other only the
// path tells them apart.
class MainWindowControllerTest : public testing::Test {
 protected:
  // The files and settings are in place before start(), the first call the controller gets.
  // Without the history the undo tests would have nothing to take back, and without
  // KeepsRecentFiles the recent menu would stay empty.
  MainWindowControllerTest() {
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    test::writeBytes(other, test::joinLines(test::tenMissionScript()));
    editor.Settings.ProgramFolder = folder.path();
    editor.History.setEnabled(true);
    editor.Settings.KeepsRecentFiles = true;
    controller.start();
  }

  // Opens `path` at the mission the box names, as Open from the menu.
  void open(const std::string& path, const std::string& mission = "Getting Wood") {
    user.filesToOpen = {path};
    view.controls.ComboBox3.Text = mission;
    // Row -1 with a text makes the mission typed and not picked, so open() also relies on the
    // controller finding the mission by its name.
    view.controls.ComboBox3.ItemIndex = -1;
    controller.menuCommand(commandIndex(&FormModel::N2));
  }

  // Follows the order of a real click: the pointer enters the list, the list moves its selection,
  // and only then is the controller told. The row must be in the view first, since the controller
  // takes the controls from there. Row -1 leaves no entry selected.
  void clickEntry(int row) {
    controller.pointerEntersList();
    view.controls.ListBox1.ItemIndex = row;
    controller.clickEntry(row);
  }

  // The block's X line of the selected entry.
  std::string xLine() const {
    // Reads the block being edited, not the field on the window, so it shows whether a typed value
    // was really written. The first line with the prefix is returned, or an empty text if the
    // block has none.
    const LineList& block = editor.Document.BlockLines;
    for (int i = 0; i < block.count(); ++i) {
      if (block[i].starts_with("PushF_x")) return std::string(block[i]);
    }
    return {};
  }

  // The members are built in this order, and the order matters: the paths need the folder, the
  // editor needs `ui`, and the controller needs the editor and the view. The function in `ui`
  // names the controller before it exists, which works because it only keeps `this` and is not run
  // until a box opens.
  test::ProgramFolder folder;
  std::string script = folder.file("script.txt");
  std::string other = folder.file("other.txt");
  test::ScriptedUser user;
  ScriptedView view;
  // Boxes open only once the window shows what the handler did, as in the windows.
  ShowingUserInterface ui{user, [this] { controller.show(); }};
  Editor editor{ui};
  MainWindowController controller{editor, view, "Pennaril"};
};

// Proves the three steps of run() from both sides: the handler sees the text typed in the view,
// and the view afterwards holds what the handler set.
TEST_F(MainWindowControllerTest, AHandlerRunsBetweenTheControlsTakenAndTheModelShown) {
  view.controls.LabeledEdit3.Text = "typed";
  std::string seen;
  const int shownBefore = view.controlsShown;
  EXPECT_TRUE(controller.run([&] {
    seen = editor.Form1.LabeledEdit3.Text;
    editor.Form1.LabeledEdit1.Text = "7";
    // An event that comes while a handler runs runs nothing.
    EXPECT_FALSE(controller.run([&] { editor.Form1.LabeledEdit1.Text = "nested"; }));
  }));
  EXPECT_EQ(seen, "typed");
  EXPECT_EQ(view.controls.LabeledEdit1.Text, "7");
  // Exactly one show for the whole event: the nested call was turned away with false, so it
  // neither ran its handler, which would have left "nested", nor showed the window.
  EXPECT_EQ(view.controlsShown, shownBefore + 1);
  EXPECT_EQ(view.title, windowTitle(editor));
  EXPECT_TRUE(user.shown.empty());
}

// An exception must not lose what the handler did before it: run() still returns true, the changed
// form and title are shown, and the message goes to a box.
TEST_F(MainWindowControllerTest, AnErrorGoesToTheErrorBoxAndWhatTheHandlerChangedIsShown) {
  open(script);
  const std::string titleBefore = view.title;
  const std::string message = "Cannot open file \"a\". No such file or directory";
  EXPECT_TRUE(controller.run([&] {
    editor.Form1.LabeledEdit2.Text = "3";
    editor.Form1.Button1.Enabled = false;
    // Changing the path changes the title, which is how the test sees that the title too is
    // brought up to date after a failure.
    editor.Document.FilePath = other;
    throw std::runtime_error(message);
  }));
  ASSERT_EQ(user.shown.size(), 1u);
  // The exception's text has no full stop at its end; the box adds one.
  EXPECT_EQ(user.shown[0].text, message + ".");
  EXPECT_EQ(user.shown[0].caption, "Pennaril");
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(user.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(view.controls.LabeledEdit2.Text, "3");
  EXPECT_FALSE(view.controls.Button1.Enabled);
  EXPECT_NE(view.title, titleBefore);
  EXPECT_EQ(view.title, windowTitle(editor));
  // The window goes on: the next handler runs.
  EXPECT_TRUE(controller.run([&] { editor.Form1.LabeledEdit2.Text = "4"; }));
  EXPECT_EQ(view.controls.LabeledEdit2.Text, "4");
}

TEST_F(MainWindowControllerTest, UndoRedoAndRecentAreEnabledByTheHistoryAndTheRecentFiles) {
  // The three flags are compared as one value, so a failure shows the whole state of undo, redo
  // and recent and not just the first flag that differs.
  struct Menu {
    bool undo, redo, recent;
    bool operator==(const Menu&) const = default;
  };
  const auto menu = [&] {
    return Menu{view.controls.N7.Enabled, view.controls.N8.Enabled, view.controls.N5.Enabled};
  };
  EXPECT_EQ(menu(), (Menu{false, false, false}));
  EXPECT_TRUE(view.recent.empty());

  open(script);
  EXPECT_EQ(menu(), (Menu{false, false, true}));
  // The newest file comes first, and each caption starts with "&" and its number.
  EXPECT_EQ(view.recent, std::vector<std::string>{"&1 " + script});
  open(other);
  EXPECT_EQ(view.recent, (std::vector<std::string>{"&1 " + other, "&2 " + script}));

  clickEntry(2);
  view.typeInto(controller, 0, "-42");
  // The line in the block carries the opposite sign of the field: -42 typed for X is written as
  // 42.
  EXPECT_EQ(xLine(), "PushF_x 42");
  EXPECT_EQ(menu(), (Menu{true, false, true}));
  controller.menuCommand(commandIndex(&FormModel::N7));
  EXPECT_EQ(menu(), (Menu{false, true, true}));
  controller.menuCommand(commandIndex(&FormModel::N8));
  EXPECT_EQ(menu(), (Menu{true, false, true}));

  const int recentShown = view.recentShown;
  user.answers = {MessageAnswer::No};
  // The index counts in the list as it stands before the call, where `other` is 0 and `script` is
  // 1. Opening moves the script to the front, so the same two files change places. The answer No
  // is needed because the typed X is unsaved.
  controller.openRecent(1);  // the script, after the question whether to save
  EXPECT_EQ(editor.Document.FilePath, script);
  EXPECT_EQ(view.recent, (std::vector<std::string>{"&1 " + script, "&2 " + other}));
  EXPECT_EQ(view.recentShown, recentShown + 1) << "shown again only when it changed";
  // Opening a file drops the steps of the one before it: neither undo nor redo is left, although a
  // step could be undone just before.
  EXPECT_EQ(menu(), (Menu{false, false, true}));
}

// The keys must work wherever the focus is, and a true result keeps them from the control, whose
// own undo of its text would otherwise run as well.
TEST_F(MainWindowControllerTest, CtrlZAndCtrlYUndoAndRedoFromEveryControl) {
  open(script);
  clickEntry(2);
  const std::string before = xLine();
  view.typeInto(controller, 0, "-42");
  const std::string after = xLine();
  ASSERT_NE(before, after);
  // Each round undoes, redoes, undoes and redoes with Ctrl+Shift+Z. It ends on the edited value,
  // so the next control starts from the same state as the first.
  for (WindowControl control :
       {WindowControl::LabeledEdit1, WindowControl::LabeledEdit2, WindowControl::LabeledEdit3,
        WindowControl::Edit1, WindowControl::ComboBox3, WindowControl::ComboBox1,
        WindowControl::ComboBox2, WindowControl::ListBox1, WindowControl::Button1}) {
    SCOPED_TRACE(static_cast<int>(control));
    view.focused = control;
    EXPECT_TRUE(controller.keyDown(control, kUndo, 'Z')) << "the control does not get it";
    EXPECT_EQ(xLine(), before);
    // The field must follow the block: undo puts back the text with its decimal comma, not only
    // the line of the script.
    EXPECT_EQ(view.controls.LabeledEdit1.Text, "10,5");
    EXPECT_TRUE(controller.keyDown(control, kRedo, 'Y'));
    EXPECT_EQ(xLine(), after);
    EXPECT_EQ(view.controls.LabeledEdit1.Text, "-42");
    EXPECT_TRUE(controller.keyDown(control, kUndo, 'Z'));
    EXPECT_EQ(xLine(), before);
    EXPECT_TRUE(controller.keyDown(control, kShiftRedo, 'Z'));
    EXPECT_EQ(xLine(), after);
  }
  // Without Ctrl the letters are the control's.
  EXPECT_FALSE(controller.keyDown(WindowControl::ComboBox3, {WindowKey::Z, false, false}, 'Z'));
  EXPECT_EQ(xLine(), after);
}

TEST_F(MainWindowControllerTest, TabMovesThroughTheUsableControlsRoundAtEitherEnd) {
  // No file is open here, so the model may not be what decides; only the set in each case makes a
  // control unusable.
  view.followsModel = false;
  using C = WindowControl;
  struct Case {
    C from;
    KeyStroke key;
    std::set<C> unusable;
    C to;
  };
  // Each case gives the start, the key, the controls to skip and the goal. For example, Shift+Tab
  // from ComboBox3 with ComboBox2 and Button5 unusable skips the front of the order, goes round to
  // its end, skips Button5 and lands on Button4.
  const Case cases[] = {
      {C::ComboBox2, kTab, {}, C::ComboBox3},
      {C::ComboBox3, kTab, {}, C::ListBox1},
      {C::ListBox1, kShiftTab, {}, C::ComboBox3},
      {C::Button3, kTab, {}, C::LabeledEdit1},
      {C::Button5, kTab, {}, C::ComboBox2},
      {C::ComboBox2, kShiftTab, {}, C::Button5},
      {C::Button1, kTab, {C::Button2}, C::CheckBox1},
      {C::LabeledEdit3, kTab, {C::Edit1}, C::ComboBox1},
      {C::ComboBox1, kShiftTab, {C::Edit1}, C::LabeledEdit3},
      {C::Button5, kTab, {C::ComboBox2, C::ComboBox3}, C::ListBox1},
      {C::ComboBox3, kShiftTab, {C::ComboBox2, C::Button5}, C::Button4},
      {C::ComboBox3,
       kTab,
       {C::ListBox1, C::Button1, C::Button2, C::CheckBox1, C::Button3, C::LabeledEdit1,
        C::LabeledEdit2, C::LabeledEdit3, C::Edit1},
       C::ComboBox1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    view.unusable = c.unusable;
    view.focused = c.from;
    view.focusCalls.clear();
    EXPECT_TRUE(controller.keyDown(c.from, c.key, 0));
    ASSERT_EQ(view.focusCalls.size(), 1u);
    // One call only, so skipped controls are not focused on the way, and the true asks for the
    // text of the new control to be selected.
    EXPECT_EQ(view.focusCalls[0], std::pair(c.to, true));
  }
  // Nothing else usable: the focus stays.
  view.unusable.clear();
  // With the list as the only usable control the search goes all the way round and comes back to
  // it. The key still counts as handled, and it must end there and not loop on.
  for (C control : tabOrder()) {
    if (control != C::ListBox1) view.unusable.insert(control);
  }
  view.focusCalls.clear();
  EXPECT_TRUE(controller.keyDown(C::ListBox1, kTab, 0));
  ASSERT_EQ(view.focusCalls.size(), 1u);
  EXPECT_EQ(view.focusCalls[0].first, C::ListBox1);
}

TEST_F(MainWindowControllerTest, TabGoesThroughTheWholeOrderOnce) {
  view.followsModel = false;
  std::vector<WindowControl> visited;
  view.focused = tabOrder().front();
  for (std::size_t i = 0; i < tabOrder().size(); ++i) {
    controller.keyDown(view.focused, kTab, 0);
    visited.push_back(view.focused);
  }
  // Starting at the front, the first press lands on the second control and the last press lands on
  // the front again, so the visited controls are the order moved by one place.
  std::vector<WindowControl> expected(tabOrder().begin() + 1, tabOrder().end());
  expected.push_back(tabOrder().front());
  EXPECT_EQ(visited, expected);
}

TEST_F(MainWindowControllerTest, EnterMovesRoundTheFieldsTheAngleOnlyWhileItsGroupIsEnabled) {
  open(script);
  struct Case {
    int entry;  // 0 the Start, with its angle; 1 a checkpoint without
    int field;
    KeyStroke key;
    int to;
  };
  // The fields are X, Y, Z and the angle, numbered 0 to 3. On the Start, Enter goes from 2 to 3
  // and from 3 to 0. On a checkpoint the angle is left out, so Enter goes from 2 to 0 and
  // Shift+Enter from 0 back to 2.
  const Case cases[] = {
      {0, 0, kEnter, 1}, {0, 2, kEnter, 3}, {0, 3, kEnter, 0},      {0, 0, kShiftEnter, 3},
      {1, 1, kEnter, 2}, {1, 2, kEnter, 0}, {1, 0, kShiftEnter, 2}, {1, 2, kShiftEnter, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + " " + std::to_string(c.field));
    clickEntry(c.entry);
    // Checks what the case depends on before the key is sent: if the angle's group were in the
    // wrong state, the goals in the table would mean nothing.
    ASSERT_EQ(editor.Form1.GroupBox5.Enabled, c.entry == 0);
    const WindowControl from = valueFieldControl(c.field);
    view.focused = from;
    view.focusCalls.clear();
    EXPECT_TRUE(controller.keyDown(from, c.key, 0));
    ASSERT_EQ(view.focusCalls.size(), 1u);
    EXPECT_EQ(view.focusCalls[0], std::pair(valueFieldControl(c.to), true));
  }
  // Enter elsewhere is the control's.
  view.focusCalls.clear();
  EXPECT_FALSE(controller.keyDown(WindowControl::ListBox1, kEnter, 0));
  EXPECT_FALSE(controller.keyDown(WindowControl::Button1, kEnter, 0));
  EXPECT_TRUE(view.focusCalls.empty());
}

// A write needs three things: the press was in the same field, the release is not a repeat, and
// the press has not been used up by an earlier release.
TEST_F(MainWindowControllerTest, AFieldWritesOnlyAKeyLetGoThatWasPressedThereOnce) {
  open(script);
  clickEntry(2);
  const std::string before = xLine();
  // Changes the view's text only. Whether that text reaches the block depends on the keys that
  // follow.
  const auto typed = [&](const std::string& text) { view.controls.LabeledEdit1.Text = text; };

  typed("-42");
  controller.keyUpInField(0, '2', false);  // Enter that closed a box lands here
  EXPECT_EQ(xLine(), before);
  controller.keyDown(WindowControl::LabeledEdit2, {}, '2');
  controller.keyUpInField(0, '2', false);  // pressed in Y, let go in X
  EXPECT_EQ(xLine(), before);
  controller.keyDown(WindowControl::LabeledEdit1, {}, '2');
  controller.keyUpInField(0, '2', true);  // held down: repeats, writes nothing
  controller.keyUpInField(0, '2', true);
  EXPECT_EQ(xLine(), before);
  // The releases that wrote nothing must also leave no step in the history, or undo would appear
  // to do nothing.
  EXPECT_FALSE(editor.History.canUndo());
  controller.keyUpInField(0, '2', false);
  EXPECT_EQ(xLine(), "PushF_x 42");
  // The text differs from the block again, but the press was used up by the release before it, so
  // X stays at 42.
  typed("-43");
  controller.keyUpInField(0, '2', false);  // let go already
  EXPECT_EQ(xLine(), "PushF_x 42");
}

TEST_F(MainWindowControllerTest, TheFocusComesBackWhenTheHandlerLeftItsControlUsable) {
  struct Case {
    const char* name;
    std::function<void()> command;
  };
  const Case cases[] = {
      {"Close file", [&] { controller.menuCommand(commandIndex(&FormModel::N4)); }},
      {"Create", [&] { controller.menuCommand(commandIndex(&FormModel::N1)); }},
      {"Open", [&] { controller.menuCommand(commandIndex(&FormModel::N2)); }},
      {"Recent", [&] { controller.openRecent(0); }},
  };
  open(script);
  clickEntry(2);
  // The unsaved value makes each command below ask whether to save. Since every round is answered
  // with Cancel, the value and the question are still there for the next.
  view.typeInto(controller, 0, "-42");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.focused = WindowControl::LabeledEdit1;
    view.focusCalls.clear();
    // The boxes of all rounds collect in `user.shown`, so the question is recognised by one more
    // box than before the command.
    const std::size_t asked = user.shown.size();
    user.answers = {MessageAnswer::Cancel};
    c.command();
    ASSERT_EQ(user.shown.size(), asked + 1) << "the question whether to save";
    EXPECT_EQ(view.focused, WindowControl::LabeledEdit1);
    // The window is shown before the question opens, and the view drops the focus from a field
    // that is unusable at that moment. After Cancel the controller gives it back with one call.
    // The false leaves the text unselected, unlike Tab and Enter, so the user can go on typing.
    EXPECT_EQ(view.focusCalls, (std::vector{std::pair(WindowControl::LabeledEdit1, false)}));
    EXPECT_EQ(view.controls.LabeledEdit1.Text, "-42");
    EXPECT_EQ(xLine(), "PushF_x 42");
  }
  // A handler that keeps the control the focus is in touches no focus.
  view.focusCalls.clear();
  controller.pointerEntersList();
  EXPECT_TRUE(view.focusCalls.empty());

  // Answered No, the file closes and the field stays unusable: no focus there.
  user.answers = {MessageAnswer::No};
  controller.menuCommand(commandIndex(&FormModel::N4));
  EXPECT_TRUE(editor.Document.FilePath.empty());
  // With the file closed the view took the focus from the field, and the controller must not give
  // it back to a control that cannot have it.
  EXPECT_EQ(view.focused, WindowControl::None);
  EXPECT_TRUE(view.focusCalls.empty());

  // Unusable as the window says, though the model would allow it.
  open(script);
  clickEntry(2);
  view.typeInto(controller, 0, "-42");
  view.focused = WindowControl::LabeledEdit1;
  // Shows that the controller asks the view's usable() before giving the focus back: after Cancel
  // the model allows the field, yet no call of focus() may come.
  view.unusable = {WindowControl::LabeledEdit1};
  view.focusCalls.clear();
  user.answers = {MessageAnswer::Cancel};
  controller.menuCommand(commandIndex(&FormModel::N4));
  EXPECT_EQ(view.focused, WindowControl::None);
  EXPECT_TRUE(view.focusCalls.empty());
}

// Typing in a box without picking an entry must not load or select anything: once the box is left,
// it shows its settled text and the matching row again.
TEST_F(MainWindowControllerTest, TypedTextInABoxGoesBackToWhatTheBoxStandsFor) {
  open(script, "Docking");
  // Docking has the Start and four checkpoints. The same count at the end of the test shows that
  // no typed name loaded another mission.
  ASSERT_EQ(editor.Form1.ListBox1.Items.size(), 5u);
  using C = WindowControl;
  struct Box {
    C control;
    ComboBoxModel FormModel::*model;
    std::string settled;
    int index;
  };
  const Box boxes[] = {
      {C::ComboBox3, &FormModel::ComboBox3, "Docking", 3},
      {C::ComboBox1, &FormModel::ComboBox1, "English", 0},
      {C::ComboBox2, &FormModel::ComboBox2, "Cannonball Run", 0},
  };
  struct Way {
    const char* name;
    std::function<void(C)> leave;
  };
  const Way ways[] = {
      {"leaving", [&](C box) { controller.leaveBox(box); }},
      {"Enter", [&](C box) { EXPECT_TRUE(controller.keyDown(box, kEnter, 0)); }},
      {"Tab", [&](C box) { EXPECT_TRUE(controller.keyDown(box, kTab, 0)); }},
      {"a handler with the focus elsewhere",
       [&](C) {
         // The other ways act on the box itself. Here the focus is already elsewhere when an
         // unrelated handler runs, and that handler has to put the box right.
         view.focused = C::ListBox1;
         clickEntry(1);
       }},
  };
  for (const Box& box : boxes) {
    for (const Way& way : ways) {
      // The box's own text unpicked counts too: the entry shown must be
      // the one the text names.
      for (const std::string& typed :
           {std::string("Take Off"), std::string("qwerty"), std::string(), box.settled}) {
        SCOPED_TRACE(box.settled + ", " + way.name + ", " + typed);
        ComboBoxModel& shown = view.controls.*box.model;
        shown.Text = typed;
        shown.ItemIndex = -1;
        // The focus is set before the first handler on purpose: with it in the box the typing is
        // kept, as the next check shows, and only `leave` may settle it.
        view.focused = box.control;
        // While the box has the focus, a handler leaves the typing alone.
        controller.pointerEntersList();
        EXPECT_EQ(shown.Text, typed);
        way.leave(box.control);
        EXPECT_EQ(shown.Text, box.settled);
        EXPECT_EQ(shown.ItemIndex, box.index);
        EXPECT_EQ(controller.settledBoxText(box.control), box.settled);
      }
    }
  }
  // The loaded mission stays Docking throughout.
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 5u);
  EXPECT_EQ(editor.Document.MissionLabel, missionLabel(3));
}

// Commands that load a mission read the box even while it is being typed in. A name that fits is
// loaded; one that fits no mission leaves the loaded Docking in place, as "qwerty" does in three
// cases.
TEST_F(MainWindowControllerTest, CreateAndOpenTakeTheMissionBoxsTextEvenWithTheFocusThere) {
  struct Case {
    const char* typed;
    std::function<void()> command;
    std::string shown;
    std::size_t entries;
  };
  // The numbers are the list's entries, the Start included: 5 for Docking, 11 for Take Off with
  // its ten checkpoints, 2 for Cargo Haul and for the newly created mission.
  const Case cases[] = {
      {"qwerty", [&] { open(script, view.controls.ComboBox3.Text); }, "Docking", 5},
      {"Take Off", [&] { open(script, view.controls.ComboBox3.Text); }, "Take Off", 11},
      {"qwerty", [&] { controller.openRecent(0); }, "Docking", 5},
      {"qwerty", [&] { controller.openFile(script); }, "Docking", 5},
      {"Cargo Haul", [&] { controller.openFile(script); }, "Cargo Haul", 2},
      {"Long Way Round", [&] { controller.menuCommand(commandIndex(&FormModel::N1)); },
       "Long Way Round", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Every round starts from Docking again, so that a typed name that is ignored can be told from
    // one that was loaded.
    open(script, "Docking");
    ASSERT_EQ(view.controls.ComboBox3.Text, "Docking");
    view.controls.ComboBox3.Text = c.typed;
    view.controls.ComboBox3.ItemIndex = -1;
    view.focused = WindowControl::ComboBox3;
    c.command();
    EXPECT_EQ(editor.Form1.ListBox1.Items.size(), c.entries);
    EXPECT_EQ(view.controls.ComboBox3.Text, c.shown);
    EXPECT_EQ(view.focused, WindowControl::ComboBox3);
  }
}

TEST_F(MainWindowControllerTest, TheListIsMeasuredAndItsWidestEntryShown) {
  const std::vector<std::string>& items = editor.Form1.ListBox1.Items;
  // Works the width out again with the same 6 for each byte as textWidth(), independently of what
  // the controller remembers.
  const auto widest = [&] {
    std::size_t size = 0;
    for (const std::string& item : items) size = std::max(size, item.size());
    return 6 * static_cast<int>(size);
  };
  // Checks that every entry was measured at some time, not that it was measured lately: `measured`
  // is not cleared during the test.
  const auto allMeasured = [&] {
    for (const std::string& item : items) {
      if (std::find(view.measured.begin(), view.measured.end(), item) == view.measured.end()) {
        return false;
      }
    }
    return true;
  };
  open(script, "Take Off");  // ten checkpoints
  ASSERT_EQ(items.size(), 11u);
  EXPECT_TRUE(allMeasured());
  ASSERT_FALSE(view.listWidths.empty());
  EXPECT_EQ(view.listWidths.back(), widest());
  // Guards the test itself: if the first entry were the widest, a controller that measured only
  // that one would pass.
  EXPECT_GT(widest(), 6 * static_cast<int>(items.front().size())) << "not the first entry's";

  clickEntry(10);
  const std::size_t widths = view.listWidths.size();
  const std::size_t measured = view.measured.size();
  controller.buttonClick(buttonIndex(&FormModel::Button1));  // Add
  ASSERT_EQ(items.size(), 12u);
  EXPECT_TRUE(allMeasured());
  // Widths already known are used again. With eleven entries measured before, adding one may cost
  // a single further measurement.
  EXPECT_EQ(view.measured.size(), measured + 1) << "only the new entry";
  EXPECT_GT(view.listWidths.size(), widths);
  EXPECT_EQ(view.listWidths.back(), widest());
  // The widest entry gone, the next widest is shown.
  clickEntry(11);
  // The rows are deleted from the end, 11 and then 10, so the entries left have numbers of one
  // digit.
  controller.buttonClick(buttonIndex(&FormModel::Button2));  // Delete
  clickEntry(10);
  controller.buttonClick(buttonIndex(&FormModel::Button2));
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(view.listWidths.back(), widest());
  // "Checkpoint 10" is 13 x 6 = 78 wide, and the new width must be below that. A controller that
  // only ever let the width grow would fail here.
  EXPECT_LT(widest(), 6 * static_cast<int>(std::string("Checkpoint 10").size()));

  user.answers = {MessageAnswer::No};
  controller.menuCommand(commandIndex(&FormModel::N4));
  // The width has to go back to 0 when the list empties, or it would keep room for entries that
  // are gone.
  EXPECT_EQ(view.listWidths.back(), 0) << "an empty list";
}

TEST_F(MainWindowControllerTest, AListThatScrollsToItsWidestEntryByItselfIsNotMeasured) {
  view.listNeedsWidth = false;
  open(script, "Take Off");
  ASSERT_EQ(editor.Form1.ListBox1.Items.size(), 11u);
  clickEntry(10);
  controller.buttonClick(buttonIndex(&FormModel::Button1));  // Add
  ASSERT_EQ(view.controls.ListBox1.Items.size(), 12u);
  // Both records must be empty although entries were loaded and added: measuring alone, without
  // showing a width, would already be wasted work here.
  EXPECT_TRUE(view.measured.empty());
  EXPECT_TRUE(view.listWidths.empty());
}

// The order matters when closing: the question comes first, and only after it is settled may the
// owned windows go. After Cancel the main window stays, and so must they.
TEST_F(MainWindowControllerTest, TheOwnedWindowsCloseOnlyWhenTheWindowMayClose) {
  open(script);
  clickEntry(2);
  view.typeInto(controller, 0, "-42");
  user.answers = {MessageAnswer::Cancel};
  EXPECT_FALSE(controller.close());
  EXPECT_EQ(view.ownedClosed, 0);
  EXPECT_EQ(xLine(), "PushF_x 42");

  user.answers = {MessageAnswer::No};
  EXPECT_TRUE(controller.close());
  EXPECT_EQ(view.ownedClosed, 1);
}

// The route's entries as the list holds them: X, Y and Z of each.
std::vector<std::vector<std::string>> routeValues(const Editor& editor) {
  std::vector<std::vector<std::string>> values;
  for (const RouteEntry& entry : routeOfEditor(editor).entries) {
    values.push_back({entry.values.x, entry.values.y, entry.values.z});
  }
  return values;
}

TEST_F(MainWindowControllerTest, RouteCommandsAreEnabledOnlyWhereTheyCanApply) {
  // Insert, up, down, reverse, transform, aim, copy, paste, copy route, paste route.
  const auto states = [&] {
    const FormModel& f = view.controls;
    return std::vector<bool>{f.N11.Enabled, f.N12.Enabled, f.N13.Enabled, f.N14.Enabled,
                             f.N15.Enabled, f.N16.Enabled, f.N19.Enabled, f.N20.Enabled,
                             f.N17.Enabled, f.N18.Enabled};
  };
  using S = std::vector<bool>;
  EXPECT_EQ(states(), S(10, false)) << "no file open";
  open(script);  // Getting Wood: the Start and three checkpoints
  // With no entry selected, the commands that need one are off, while those that act on the whole
  // route are on already.
  EXPECT_EQ(states(), (S{false, false, false, true, true, true, false, false, true, true}));
  struct Case {
    int row;
    S enabled;
  };
  // Moving up is off for checkpoint 1, since the Start keeps the first place, and moving down is
  // off for the last. The Start can do neither, but a new entry can be inserted after it.
  const Case cases[] = {
      {0, {true, false, false, true, true, true, true, true, true, true}},  // the Start
      {1, {true, false, true, true, true, true, true, true, true, true}},
      {2, {true, true, true, true, true, true, true, true, true, true}},
      {3, {true, true, false, true, true, true, true, true, true, true}},  // the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    clickEntry(c.row);
    EXPECT_EQ(states(), c.enabled);
  }
  // With the Start alone nothing can be reversed or aimed at.
  open(script, "Cargo Haul");  // one checkpoint
  clickEntry(1);
  controller.buttonClick(buttonIndex(&FormModel::Button2));  // Delete
  clickEntry(0);
  EXPECT_EQ(editor.Form1.ListBox1.Items.size(), 1u);
  // The Start alone can still be moved, copied and pasted after, so transform, copy and paste stay
  // on.
  EXPECT_EQ(states(), (S{true, false, false, false, true, false, true, true, true, true}));
}

TEST_F(MainWindowControllerTest, TheRouteMenuRunsEachCommandOnTheSelectedEntryAsOneStep) {
  open(script);
  const auto original = routeValues(editor);
  using R = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    int row;
    MenuItemModel FormModel::*command;
    R after;
    int selected;
  };
  // The inserted values are the middle of its neighbours: X lies between -0,5 and 10,5 at 5, and Z
  // between 2 and 12 at 7. The last number of each case is the row selected afterwards. It follows
  // the moved entry: reversing with checkpoint 3 selected ends on row 1, where that checkpoint now
  // is.
  const Case cases[] = {
      {"insert midway between checkpoints 1 and 2",
       1,
       &FormModel::N11,
       {original[0], original[1], {"5", "6", "7"}, original[2], original[3]},
       2},
      {"move checkpoint 2 up",
       2,
       &FormModel::N12,
       {original[0], original[2], original[1], original[3]},
       1},
      {"move checkpoint 2 down",
       2,
       &FormModel::N13,
       {original[0], original[1], original[3], original[2]},
       3},
      {"reverse", 3, &FormModel::N14, {original[0], original[3], original[2], original[1]}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clickEntry(c.row);
    controller.menuCommand(commandIndex(c.command));
    EXPECT_EQ(routeValues(editor), c.after);
    EXPECT_EQ(view.controls.ListBox1.ItemIndex, c.selected);
    controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');
    EXPECT_EQ(routeValues(editor), original) << "one step undoes it";
    controller.keyDown(WindowControl::ListBox1, kRedo, 'Y');
    EXPECT_EQ(routeValues(editor), c.after);
    // The second undo brings the original route back, which the next case counts on.
    controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');
  }
  EXPECT_TRUE(user.shown.empty());
}

TEST_F(MainWindowControllerTest, TheTransformDialogNamesThePlanAndAsksAgainUntilItsValuesRead) {
  open(script);
  const auto original = routeValues(editor);
  // Typed: a move along X, none along Y, a decimal point along Z, a quarter turn.
  user.fieldAnswers = {std::vector<std::string>{"150", "0", "abc", "90", "1"},
                       std::vector<std::string>{"150", "0", "20", "90", "0"},
                       std::vector<std::string>{"150", "0", "20", std::string(400, '9'), "1"},
                       std::vector<std::string>{"150", " 0 ", "20.5", "90", "1"}};
  controller.menuCommand(commandIndex(&FormModel::N15));
  // The first three answers are refused, for a word, a scale of 0 and a number that is too large,
  // and the fourth is taken. That makes four dialogs and three warnings.
  ASSERT_EQ(user.fieldDialogs.size(), 4u);
  const FieldsDialog& first = user.fieldDialogs[0];
  EXPECT_EQ(first.title, "Move, rotate and scale route");
  EXPECT_EQ(first.labels, (std::vector<std::string>{"Move along X", "Move along Y", "Move along Z",
                                                    "Turn on the X–Z plan, degrees", "Scale by"}));
  EXPECT_EQ(first.texts, (std::vector<std::string>{"0", "0", "0", "0", "1"}));
  EXPECT_EQ(first.okCaption, "OK");
  // Asked again with what was typed, after a warning naming the field.
  EXPECT_EQ(user.fieldDialogs[1].texts[2], "abc");
  ASSERT_EQ(user.shown.size(), 3u);
  EXPECT_EQ(user.shown[0].text, "Move along Z: \"abc\" is not a number.");
  EXPECT_EQ(user.shown[1].text, "The scale must be larger than 0.");
  EXPECT_EQ(user.shown[1].icon, MessageIcon::Warning);
  // A turn larger than any value a script holds is refused as no number.
  EXPECT_EQ(user.shown[2].text.rfind("Turn on the X–Z plan, degrees: \"999", 0), 0u);
  // The map's plan is the widest spread, X–Z. The Start (2, 20,25, -3) only
  // moves; checkpoint 1 (-00,5, 01, 02), 2,5 left of it and 5 above on the
  // plan, turns a quarter about it to 5 left and 2,5 below, then moves. Y,
  // not moved, keeps its text.
  const auto after = routeValues(editor);
  // The Start is the point the route turns about, so only the move reaches it: 2 + 150 = 152 and
  // -3 + 20,5 = 17,5. The point typed in "20.5" is accepted, and the result is written with a
  // comma.
  EXPECT_EQ(after[0], (std::vector<std::string>{"152", "20,25", "17,5"}));
  // From the Start, checkpoint 1 lies at -2,5 and 5 on the plan, and the quarter turn makes that
  // -5 and -2,5. With the move, X is 2 - 5 + 150 = 147 and Z is -3 - 2,5 + 20,5 = 15.
  EXPECT_EQ(after[1], (std::vector<std::string>{"147", "01", "15"}));
  controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');
  EXPECT_EQ(routeValues(editor), original);

  // Cancel changes nothing. The plan the map was given is the one turned on.
  editor.Settings.SettingsList.setValue("MapPlan", "xy");
  // An empty answer stands for Cancel. The dialog is still recorded, which is how its label can be
  // checked.
  user.fieldAnswers = {std::nullopt};
  controller.menuCommand(commandIndex(&FormModel::N15));
  EXPECT_EQ(user.fieldDialogs.back().labels[3], "Turn on the X–Y plan, degrees");
  EXPECT_EQ(routeValues(editor), original);
  // The earlier transform was undone and Cancel must not add a step of its own, so nothing is left
  // to undo.
  EXPECT_FALSE(editor.History.canUndo());
}

TEST_F(MainWindowControllerTest, CtrlCAndCtrlVCopyAndPasteEntriesInTheListAndOnTheMapOnly) {
  open(script);
  clickEntry(2);
  EXPECT_TRUE(controller.keyDown(WindowControl::ListBox1, kCopy, 'C'));
  ASSERT_TRUE(user.clipboard.json);
  // Both forms hold checkpoint 2 alone: the list's JSON without a Start, a table with a header.
  const JsonValue json = readJson(*user.clipboard.json);
  ASSERT_TRUE(json.object);
  EXPECT_EQ(json.object->at("start").kind, JsonValue::Kind::Null);
  ASSERT_TRUE(json.object->at("checkpoints").array);
  EXPECT_EQ(json.object->at("checkpoints").array->size(), 1u);
  // The header is cut at the line feed, so the carriage return before it stays: the table's lines
  // end with both.
  EXPECT_EQ(user.clipboard.text.substr(0, user.clipboard.text.find('\n')),
            "entry\tx\ty\tz\tangle\r");
  const auto original = routeValues(editor);

  // In a value field the keys are the field's own.
  user.clipboard = {std::nullopt, "garbage"};
  EXPECT_FALSE(controller.keyDown(WindowControl::LabeledEdit1, kCopy, 'C'));
  EXPECT_FALSE(controller.keyDown(WindowControl::LabeledEdit1, kPaste, 'V'));
  EXPECT_EQ(user.clipboard.text, "garbage");
  EXPECT_EQ(routeValues(editor), original);

  // Text that holds no route is refused with a message and changes nothing.
  EXPECT_TRUE(controller.keyDown(WindowControl::ListBox1, kPaste, 'V'));
  // The key still counts as handled when the clipboard is refused; the user learns of it from the
  // warning box.
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(routeValues(editor), original);
  EXPECT_FALSE(editor.History.canUndo());

  // A table typed by hand pastes after the selected entry; the JSON wins when both are there.
  user.clipboard = {std::nullopt, "x\ty\tz\n1\t2\t3\n4.5\t5\t6\n"};
  clickEntry(1);
  EXPECT_TRUE(controller.mapCommandKey(kPaste));
  auto expected = original;
  // Row 1 was selected, so the two entries take rows 2 and 3 and the last of them, row 3, is
  // selected. "4.5" typed with a point is stored as "4,5".
  expected.insert(expected.begin() + 2, {{"1", "2", "3"}, {"4,5", "5", "6"}});
  EXPECT_EQ(routeValues(editor), expected);
  EXPECT_EQ(view.controls.ListBox1.ItemIndex, 3) << "the last pasted is selected";
  controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');

  clickEntry(2);
  controller.keyDown(WindowControl::ListBox1, kCopy, 'C');
  // Only the text is replaced, while the JSON of checkpoint 2 stays from the copy. If the text
  // were used, an entry of three nines would appear.
  user.clipboard.text = "x\ty\tz\n9\t9\t9\n";
  clickEntry(3);
  controller.keyDown(WindowControl::ListBox1, kPaste, 'V');
  expected = original;
  expected.insert(expected.begin() + 4, original[2]);
  EXPECT_EQ(routeValues(editor), expected);
  EXPECT_FALSE(controller.mapCommandKey({WindowKey::Z, true, false})) << "not the map's";
}

// Uses the Delete button as the measure: whatever it makes of checkpoint 2, with renumbering off
// and on, the keys and the menu must make too.
TEST_F(MainWindowControllerTest,
       TheDeleteKeyAndTheListMenusDeleteRunTheDeleteButtonWhereItIsEnabled) {
  constexpr KeyStroke kDelete{WindowKey::Delete, false, false};
  const std::size_t deleteItem = commandIndex(&FormModel::N22);
  const std::vector<std::size_t>& listMenu = listMenuCommands();
  EXPECT_NE(std::find(listMenu.begin(), listMenu.end(), deleteItem), listMenu.end())
      << "the list's own menu offers Delete";
  using Way = std::pair<const char*, std::function<void()>>;
  const Way ways[] = {
      {"Delete key in the list",
       [&] { EXPECT_TRUE(controller.keyDown(WindowControl::ListBox1, kDelete, 0)); }},
      {"Delete key on the map", [&] { EXPECT_TRUE(controller.mapCommandKey(kDelete)); }},
      {"Delete in the list's menu", [&] { controller.menuCommand(deleteItem); }},
  };
  open(script);
  const auto original = routeValues(editor);
  // The captions are kept besides the values, because renumbering may change the names in the list
  // where the X, Y and Z of the entries are the same either way.
  const std::vector<std::string> originalList = editor.Form1.ListBox1.Items;
  for (const bool renumber : {false, true}) {
    view.controls.CheckBox1.Checked = renumber;
    controller.clickCheckBox();
    // What the Delete button makes of checkpoint 2 is what each way must make.
    clickEntry(2);
    controller.buttonClick(buttonIndex(&FormModel::Button2));
    const auto deleted = routeValues(editor);
    const std::vector<std::string> deletedList = editor.Form1.ListBox1.Items;
    const int selected = editor.Form1.ListBox1.ItemIndex;
    ASSERT_EQ(deleted.size() + 1, original.size());
    // Takes the button's deletion back, so that each way starts from the same route as the button
    // did.
    controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');
    ASSERT_EQ(routeValues(editor), original);
    for (const auto& [name, run] : ways) {
      SCOPED_TRACE(std::string(name) + (renumber ? ", Auto renumber" : ""));
      clickEntry(2);
      EXPECT_TRUE(view.controls.N22.Enabled);
      run();
      EXPECT_EQ(routeValues(editor), deleted);
      EXPECT_EQ(editor.Form1.ListBox1.Items, deletedList);
      EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, selected);
      controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');
      EXPECT_EQ(routeValues(editor), original) << "one step undoes it";
      EXPECT_EQ(editor.Form1.ListBox1.Items, originalList);

      // On the Start, as with no selection, nothing is deleted and nothing is remembered.
      for (const int row : {0, -1}) {
        SCOPED_TRACE(row);
        clickEntry(row);
        EXPECT_FALSE(view.controls.N22.Enabled);
        const bool undoable = editor.History.canUndo();
        // The two key ways also expect true here: Delete in the list or on the map counts as
        // handled even when there is nothing it may delete.
        run();
        EXPECT_EQ(routeValues(editor), original);
        // Compared with the value from just before, so the check holds whatever the history
        // already contains.
        EXPECT_EQ(editor.History.canUndo(), undoable);
      }
    }
  }
  // Elsewhere Delete is the control's own, and Ctrl+Delete is no command's.
  clickEntry(2);
  EXPECT_FALSE(controller.keyDown(WindowControl::LabeledEdit1, kDelete, 0));
  EXPECT_FALSE(controller.keyDown(WindowControl::ListBox1, {WindowKey::Delete, true, false}, 0));
  EXPECT_FALSE(controller.mapCommandKey({WindowKey::Delete, true, false}));
  EXPECT_EQ(routeValues(editor), original);
  EXPECT_TRUE(user.shown.empty());
}

TEST_F(MainWindowControllerTest, CopyRouteInOneMissionAndPasteRouteInAnotherBringsTheStartToo) {
  open(script);  // Getting Wood
  controller.menuCommand(commandIndex(&FormModel::N17));
  const auto copied = routeValues(editor);
  const std::string angle = editor.Form1.Edit1.Text;
  open(other, "Docking");
  controller.menuCommand(commandIndex(&FormModel::N18));
  // The pasted route replaces the one in Docking: five entries become the four copied ones, the
  // Start among them.
  EXPECT_EQ(routeValues(editor), copied);
  clickEntry(0);
  EXPECT_EQ(view.controls.Edit1.Text, "25");
  // Pasting changes the route but not the mission it belongs to; the label is still that of the
  // mission opened last.
  EXPECT_EQ(editor.Document.MissionLabel, ":Label3375");
  controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');
  // One undo brings back all five entries, so replacing the whole route is a single step.
  EXPECT_EQ(routeValues(editor).size(), 5u);
  (void)angle;
}

// The result is the place the entry moves to, or -1 when nothing is to move. Places run from 1 to
// count - 1: in a list of 5, letting go over row 0 gives place 1 and over row 5 gives place 4. If
// the place found is the entry's own, as for entry 1 over row 0, the result is -1.
TEST(DropPlace, AnEntryLandsOnTheRowItIsLetGoOverTheStartKeepingItsPlace) {
  struct Case {
    int entry, row, count, place;
  };
  // A list of the Start and four checkpoints.
  const Case cases[] = {
      {4, 1, 5, 1},   {1, 3, 5, 3}, {2, 0, 5, 1},  // over the Start: the first place after it
      {1, 5, 5, 4},                                // below the last row: the last place
      {2, 2, 5, -1},                               // over its own place
      {0, 3, 5, -1},                               // the Start stays
      {1, 0, 5, -1},                               // checkpoint 1 over the Start: its own place
      {5, 1, 5, -1},                               // no such entry
      {2, -1, 5, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dropPlace(c.entry, c.row, c.count), c.place) << c.entry << " over " << c.row;
  }
}

TEST_F(MainWindowControllerTest, ADraggedEntryIsSelectedAndMovedAndTheStartStaysFirst) {
  open(script);
  const auto o = routeValues(editor);
  using R = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    int entry, row;
    R after;
  };
  const Case cases[] = {
      {"the last to the first place", 3, 1, {o[0], o[3], o[1], o[2]}},
      {"onto the Start: the first place", 2, 0, {o[0], o[2], o[1], o[3]}},
      {"below the last row: the last place", 1, 4, {o[0], o[2], o[3], o[1]}},
      {"the Start does not move", 0, 2, o},
      {"onto itself", 2, 2, o},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Another entry than most of the dragged ones is selected first, so the selection checked
    // below must come from the drag.
    clickEntry(1);
    controller.dragEntry(c.entry, c.row);
    EXPECT_EQ(routeValues(editor), c.after);
    // The two cases that leave the route alone make no step, so there is nothing to undo after
    // them.
    if (c.after != o) {
      // With four rows the places are 1 to 3: row 0 becomes 1 and row 4 becomes 3, and the
      // selection goes there with the entry.
      EXPECT_EQ(view.controls.ListBox1.ItemIndex, std::clamp(c.row, 1, 3)) << "it goes selected";
      controller.keyDown(WindowControl::ListBox1, kUndo, 'Z');
      EXPECT_EQ(routeValues(editor), o);
    }
  }
  // An entry that may not be left (its values incomplete) keeps the selection: nothing moves.
  clickEntry(1);
  // An emptied X leaves checkpoint 1 incomplete. Dragging another entry would first have to select
  // it, and that is refused with one message, so the move does not happen either.
  view.typeInto(controller, 0, "");
  controller.dragEntry(3, 1);
  EXPECT_EQ(view.controls.ListBox1.ItemIndex, 1);
  EXPECT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(routeValues(editor)[3], o[3]);
}

// The text is worked out only while the window is open, and given again only when it differs. It
// compares with the file as last saved, so it also lists edits made before the window was opened.
TEST_F(MainWindowControllerTest, ShowChangesFollowsEveryChangeWhileItIsOpen) {
  open(script);
  const std::size_t showChanges = commandIndex(&FormModel::N21);
  EXPECT_EQ(menuCommands()[showChanges].menu, &FormModel::N6);
  // Closed, it is never worked out.
  clickEntry(2);
  view.typeInto(controller, 0, "7");
  EXPECT_TRUE(view.changesShown.empty());

  controller.menuCommand(showChanges);
  ASSERT_TRUE(view.changesWindow);
  ASSERT_EQ(view.changesShown.size(), 1u);
  EXPECT_EQ(view.changesShown.back().lines,
            std::vector<std::string>{"Getting Wood: checkpoint 2: X 10,5 -> 7"});

  view.typeInto(controller, 2, "-4");
  ASSERT_EQ(view.changesShown.size(), 2u);
  EXPECT_EQ(view.changesShown.back().lines,
            (std::vector<std::string>{"Getting Wood: checkpoint 2: X 10,5 -> 7",
                                      "Getting Wood: checkpoint 2: Z 12 -> -4"}));
  // A command that changes no line shows nothing anew.
  clickEntry(1);
  // Selecting an entry runs a handler, but the lines stay the same, so the count must not grow.
  EXPECT_EQ(view.changesShown.size(), 2u);

  controller.buttonClick(buttonIndex(&FormModel::Button1));  // Add
  ASSERT_EQ(view.changesShown.size(), 3u);
  const std::vector<std::string>& added = view.changesShown.back().lines;
  EXPECT_NE(
      std::find(added.begin(), added.end(), "Getting Wood: checkpoint 4 inserted (X 0, Y 0, Z 0)"),
      added.end());

  controller.menuCommand(commandIndex(&FormModel::N7));  // Undo
  // Undo takes back the added checkpoint alone; the two typed values stay in the list.
  EXPECT_EQ(view.changesShown.back().lines.size(), 2u);

  user.filesToSave = {script};
  controller.menuCommand(commandIndex(&FormModel::N3));  // Save
  // Saving makes the present text the one compared with, so all differences go and a single line
  // says so.
  EXPECT_EQ(view.changesShown.back().lines, std::vector<std::string>{"No changes"});
}

// Reads the shipped language files themselves, so a missing or changed phrase in one of them fails
// the test.
TEST(ChangesWindow, TheWordsAreTheShippedLanguages) {
  LineList before, after;
  for (const std::string& line :
       test::missionBlock(75, {"1", "2", "3"}, "90", {{{"4", "5", "6"}, "0"}}))
    before.add(line);
  for (const std::string& line : test::missionBlock(75, {"1", "2", "3"}, "-90", {}))
    after.add(line);
  // The blocks differ in the Start's angle, in a checkpoint that is gone and in one further line,
  // which gives the three kinds of text expected below. The 3 is the mission's index, the one
  // Docking has in the mission box.
  const MissionDiff diff = diffBlocks(before, after, 3);
  const std::vector<std::pair<const char*, std::vector<std::string>>> languages = {
      {"English.ini",
       {"Docking: Start: angle 90 -> -90", "Docking: checkpoint 1 deleted",
        "Docking: 1 other line differs"}},
      {"Russian.ini",
       {"Docking: Старт: угол 90 -> -90", "Docking: точка 1 удалена",
        "Docking: других строк изменено: 1"}}};
  for (const auto& [file, lines] : languages) {
    LineList language;
    language.loadFromFile(std::string(PENNARIL_LANGUAGES_DIR) + "/" + file);
    EXPECT_EQ(describeMission(diff, diffWords(language), "", ""), lines) << file;
    // Checked on its own, because a diff that finds differences does not use this phrase.
    EXPECT_FALSE(language.value("NoChanges").empty()) << file;
  }
}

}  // namespace
}  // namespace pennaril
