/*
 * Carries an event through one cycle: run copies the controls into the model, calls a free handler
 * on the Editor, settles the drop-down boxes and has show write the model back to the view. Two
 * flags shared by the methods keep cycles from nesting: running_ is up from before the copy until
 * show has ended, showing_ while the view is being written. An event that arrives under either
 * flag is dropped, not queued. Opening a window and leaving a box stay outside run but test the
 * same flags. What the view was last told is remembered, so that unchanged menus, locale and list
 * widths are not sent again.
 */
#include "editor/main_window_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "editor/checkpoint_list_box.h"
#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/open_and_switch.h"
#include "editor/recent_files.h"
#include "editor/route_map_pointer.h"
#include "editor/route_menu.h"
#include "editor/settings_and_languages.h"
#include "editor/value_entry.h"
#include "editor/window_texts.h"
#include "script/missing_lines.h"

namespace pennaril {

namespace {

// The Recent menu's captions: newest first, numbered as their access keys.
std::vector<std::string> recentCaptions(const ProgramSettings& settings) {
  std::vector<std::string> captions;
  const std::vector<std::string> files = recentFiles(settings);
  for (std::size_t k = 0; k < files.size(); ++k) {
    // The first file gets "&1 " before its path, the second "&2 ". Since the number is part of the
    // caption, a mere change of order also makes the list differ from recentShown_.
    captions.push_back("&" + std::to_string(k + 1) + " " + files[k]);
  }
  return captions;
}

// Names the same three controls for which boxModel has a model; keyDown settles these when Tab or
// Enter leaves them.
bool isDropDownBox(WindowControl control) {
  return control == WindowControl::ComboBox1 || control == WindowControl::ComboBox2 ||
         control == WindowControl::ComboBox3;
}

}  // namespace

// Editor and view are kept as references, so both must outlive the controller.
MainWindowController::MainWindowController(Editor& editor, MainWindowView& view,
                                           std::string applicationTitle)
    : editor_(editor), view_(view), applicationTitle_(std::move(applicationTitle)) {}

void MainWindowController::start() {
  // Going through run means that an error during start-up still ends in the error box and a shown
  // window.
  run([this] { FormCreate(editor_); });
}

bool MainWindowController::run(const std::function<void()>& handler) {
  // The caller learns from false that its handler was not called; true says that it was, even when
  // it ended in an error.
  if (showing_ || running_) return false;
  running_ = true;
  // Read before the handler, which may disable the focused control and so lose the focus.
  const WindowControl focused = view_.focusedControl();
  // Must come before the handler: it would otherwise work on old texts, and show would then write
  // those over what the user typed.
  view_.takeControls(editor_.Form1);
  try {
    handler();
  } catch (const std::exception& error) {
    // The rest of the handler is skipped; what it changed stays.
    editor_.ui.showMessage(errorBoxText(error.what()), applicationTitle_, MessageIcon::Error,
                           MessageButtons::Ok);
  }
  // Create and Open read the mission box: what was typed there has been
  // taken, and every box shows what it stands for then.
  settleBoxes(readingBoxes_ ? WindowControl::None : focused);
  // Still under running_, so that events raised by writing the controls start no handler.
  show();
  running_ = false;
  if (focused != WindowControl::None && view_.focusedControl() != focused &&
      view_.usable(focused)) {
    // running_ is already down here, so an event that this focus change raises can run its own
    // handler.
    view_.focus(focused, false);
  }
  return true;
}

void MainWindowController::show() {
  if (showing_) return;
  showing_ = true;
  // Lowers the flag on leaving the function by any path; were it to stay up after an exception,
  // run would refuse all later events.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{showing_};

  FormModel& form = editor_.Form1;
  // Undo and Redo are there while the history has a step; Recent while it has a file.
  form.N7.Enabled = editor_.History.canUndo();
  form.N8.Enabled = editor_.History.canRedo();
  std::vector<std::string> recent = recentCaptions(editor_.Settings);
  // Uses the list before it is moved into recentShown_ below.
  form.N5.Enabled = !recent.empty();
  showRouteCommandStates(editor_);

  view_.showTitle(windowTitle(editor_));
  // The flag matters for the first call: an empty list equals the empty recentShown_, and the view
  // would not be told of it.
  if (!recentKnown_ || recent != recentShown_) {
    recentKnown_ = true;
    recentShown_ = std::move(recent);
    view_.showRecentFiles(recentShown_);
  }
  const std::string locale = editor_.Languages.LanguageList.value("Locale");
  if (!localeKnown_ || locale != localeShown_) {
    localeKnown_ = true;
    localeShown_ = locale;
    view_.showToolkitLanguage(locale);
  }
  view_.showControls(form);
  // needsListWidth is asked first, so a view that scrolls by itself costs no comparison of the
  // entries.
  if (view_.needsListWidth() && form.ListBox1.Items != listMeasured_) {
    // Only the entries that changed are measured again: an entry added to a
    // long list measures one caption, not all of them.
    const std::vector<std::string>& now = form.ListBox1.Items;
    const EntriesChanged change = changedEntries(listMeasured_, now);
    const auto first = static_cast<std::ptrdiff_t>(change.first);
    // Widths before the change are kept. With old entries A, B, C and an X put in after A, first
    // is 1, added 1 and removed 0: A's width is copied, X is measured, and B and C follow from old
    // position 1.
    std::vector<int> widths(listWidths_.begin(), listWidths_.begin() + first);
    for (std::size_t k = change.first; k < change.first + change.added; ++k) {
      widths.push_back(view_.textWidth(now[k]));
    }
    // The unchanged tail starts behind the removed entries in the old widths, so first + removed
    // is the offset there, not first + added.
    widths.insert(widths.end(),
                  listWidths_.begin() + first + static_cast<std::ptrdiff_t>(change.removed),
                  listWidths_.end());
    // Both lists are replaced together; listWidths_[k] must belong to listMeasured_[k], or the
    // next partial measuring would mix up widths.
    listMeasured_ = now;
    listWidths_ = std::move(widths);
    // An empty list has no largest element to dereference and reports width 0.
    view_.showListWidth(
        listWidths_.empty() ? 0 : *std::max_element(listWidths_.begin(), listWidths_.end()));
  }
  view_.showMap(editor_);
  if (view_.changesOpen()) {
    // An empty result from refresh leaves the open window's text alone.
    if (const std::optional<ChangesText> now = changes_.refresh(editor_)) view_.showChanges(*now);
  }
}

void MainWindowController::menuCommand(std::size_t index) {
  const std::vector<MenuCommand>& commands = menuCommands();
  if (index >= commands.size()) return;
  const Handler handler = commands[index].run;
  // A command without a handler opens a window: the changes window when showsChanges is set, else
  // the map. These calls bypass run and test the flags themselves.
  if (handler == nullptr) {
    if (commands[index].showsChanges) {
      showChangesWindow();
    } else {
      showMapWindow();
    }
    return;
  }
  // Decides whether text typed in a focused mission box survives the command.
  if (commands[index].readsMissionBox) {
    runReadingBoxes([this, handler] { handler(editor_); });
  } else {
    run([this, handler] { handler(editor_); });
  }
}

void MainWindowController::buttonClick(std::size_t index) {
  const std::vector<ButtonCommand>& buttons = buttonCommands();
  if (index >= buttons.size()) return;
  const Handler handler = buttons[index].run;
  run([this, handler] { handler(editor_); });
}

void MainWindowController::openRecent(int index) {
  runReadingBoxes([this, index] { openRecentFile(editor_, index); });
}

void MainWindowController::openFile(const std::string& path) {
  // The path can be captured by reference because run calls the handler before it returns.
  runReadingBoxes([this, &path] { openNamedFile(editor_, path); });
}

void MainWindowController::runReadingBoxes(const std::function<void()>& handler) {
  // Read by run after the handler has ended, so it has to stay up for the whole call.
  readingBoxes_ = true;
  run(handler);
  readingBoxes_ = false;
}

void MainWindowController::pickFromBox(ComboBoxModel& box, int index, Handler handler) {
  run([this, &box, index, handler] {
    // Set inside the handler because run first copies the controls into the model, which could
    // overwrite a pick made earlier.
    box.ItemIndex = index;
    // An index outside the list, such as -1, leaves the text as it was; the handler runs all the
    // same.
    if (index >= 0 && index < static_cast<int>(box.Items.size())) {
      box.Text = box.Items[static_cast<std::size_t>(index)];
    }
    handler(editor_);
  });
}

void MainWindowController::pickMission(int index) {
  pickFromBox(editor_.Form1.ComboBox3, index, ComboBox3Click);
}

void MainWindowController::pickLanguage(int index) {
  pickFromBox(editor_.Form1.ComboBox1, index, ComboBox1Click);
}

void MainWindowController::languageDropDown() {
  run([this] { ComboBox1DropDown(editor_); });
}

void MainWindowController::pickMode() {
  run([this] { ComboBox2Click(editor_); });
}

void MainWindowController::clickCheckBox() {
  run([this] { CheckBox1Click(editor_); });
}

void MainWindowController::clickEntry(int row) {
  run([this, row] {
    // As with a picked box entry, the row is set after the controls were copied.
    editor_.Form1.ListBox1.ItemIndex = row;
    ListBox1Click(editor_);
  });
}

void MainWindowController::dragEntry(int entry, int row) {
  // The qualified name reaches the free function; unqualified, the member of the same name would
  // be found.
  run([this, entry, row] { pennaril::dragEntry(editor_, entry, row); });
}

bool MainWindowController::mapCommandKey(KeyStroke key) {
  const std::optional<std::size_t> command = listAndMapCommand(key);
  if (!command) return false;
  // The key counts as used even when a running handler makes menuCommand do nothing.
  menuCommand(*command);
  return true;
}

void MainWindowController::pointerEntersList() {
  run([this] { ListBox1MouseEnter(editor_); });
}

void MainWindowController::showAbout() {
  if (!showing_ && !running_) view_.openAbout();
}

void MainWindowController::showChangesWindow() {
  // Takes the text at the moment of opening; from then on show asks the same changes_ for updates.
  if (!showing_ && !running_) view_.openChanges(changes_.opened(editor_));
}

void MainWindowController::showMapWindow() {
  if (!showing_ && !running_) view_.openMap(editor_);
}

void MainWindowController::enterValueField() {
  run([this] { ValueFieldEnter(editor_); });
}

bool MainWindowController::keyDown(WindowControl where, KeyStroke key, int code) {
  const int field = valueFieldIndex(where);
  // Noted before any return below, so that the release of a key the window handles itself is also
  // recognised by keyUpInField.
  if (field >= 0) keysDown_[static_cast<std::size_t>(field)].insert(code);
  // Undo and Redo from every control, the value fields and the boxes' text too.
  if (key.control && (key.key == WindowKey::Z || key.key == WindowKey::Y)) {
    // Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z alone undoes.
    const bool redo = key.key == WindowKey::Y || key.shift;
    run([this, redo] {
      if (redo) {
        N8Click(editor_);
      } else {
        N7Click(editor_);
      }
    });
    return true;
  }
  // Copy and Paste of entries in the list; in every other control the keys are its own.
  if (where == WindowControl::ListBox1) {
    if (const std::optional<std::size_t> command = listAndMapCommand(key)) {
      menuCommand(*command);
      return true;
    }
  }
  // Other Ctrl combinations go to the control, Ctrl+Tab among them.
  if (key.control) return false;
  if (key.key == WindowKey::Tab) {
    // The next control in reading order that can take the focus, round at either end.
    const std::vector<WindowControl>& order = tabOrder();
    const auto here = std::find(order.begin(), order.end(), where);
    const std::size_t count = order.size();
    // A control outside the order starts at the far end, so that the first step lands on an end:
    // with 10 controls, forward goes from 9 to (9 + 1) % 10 = 0, backward from 0 to (0 + 9) % 10 =
    // 9.
    std::size_t at = here == order.end() ? (key.shift ? 0 : count - 1)
                                         : static_cast<std::size_t>(here - order.begin());
    for (std::size_t step = 0; step < count; ++step) {
      // count is added before 1 is taken off because the index is unsigned and must not go below
      // zero.
      at = key.shift ? (at + count - 1) % count : (at + 1) % count;
      if (view_.usable(order[at])) {
        // Settled while the focus is still in the box, and only once a control to move to is
        // found.
        if (isDropDownBox(where)) leaveBox(where);
        view_.focus(order[at], true);
        return true;
      }
    }
    // With no usable control Tab is still consumed, and the focus stays.
    return true;
  }
  if (key.key == WindowKey::Enter) {
    if (field >= 0) {
      // Enter moves on to the next value field, round from the last to X.
      const int next = nextValueField(editor_.Form1, field, key.shift);
      view_.focus(valueFieldControl(next), true);
      return true;
    }
    if (isDropDownBox(where)) {
      // Typed text is dropped without running a pick handler, and the focus stays in the box.
      leaveBox(where);
      return true;
    }
  }
  return false;
}

void MainWindowController::typeInField(std::size_t field, char16_t& key, std::size_t selectionStart,
                                       std::size_t selectionLength) {
  if (field >= valueFieldWiring().size()) return;
  const KeyPressHandler handler = valueFieldWiring()[field].keyPress;
  // A character that arrives while a handler runs is refused, since no entry rule has looked at
  // it.
  if (!run([&] { handler(editor_, key, selectionStart, selectionLength); })) key = 0;
}

void MainWindowController::keyUpInField(std::size_t field, int code, bool autoRepeat) {
  if (field >= keysDown_.size()) return;
  // A key held down types repeatedly but writes once, when it is let go.
  if (autoRepeat) return;
  // Erasing answers whether the press was seen in this field and forgets it at once, so a second
  // release of the same key writes nothing.
  if (keysDown_[field].erase(code) == 0) return;
  const Handler handler = valueFieldWiring()[field].keyUp;
  run([this, handler] { handler(editor_); });
}

void MainWindowController::fieldEditedByMenu(std::size_t field) {
  if (field >= valueFieldWiring().size()) return;
  const Handler handler = valueFieldWiring()[field].keyUp;
  // No key press is looked for here, as a menu edit has none.
  run([this, handler] { handler(editor_); });
}

bool MainWindowController::insertIntoField(std::size_t field, const std::string& result) {
  if (field >= valueFieldWiring().size()) return false;
  const ValueFieldWiring& wiring = valueFieldWiring()[field];
  // Stays false when run refuses or the handler fails before answering, so the text then counts as
  // not taken.
  bool taken = false;
  run([&] {
    taken = takeInsertedText(editor_, editor_.Form1.*wiring.model, wiring.keyUp, result);
  });
  return taken;
}

ComboBoxModel* MainWindowController::boxModel(WindowControl box) {
  switch (box) {
    case WindowControl::ComboBox1:
      return &editor_.Form1.ComboBox1;
    case WindowControl::ComboBox2:
      return &editor_.Form1.ComboBox2;
    case WindowControl::ComboBox3:
      return &editor_.Form1.ComboBox3;
    default:
      return nullptr;
  }
}

std::string MainWindowController::settledBoxText(WindowControl box) const {
  const FormModel& form = editor_.Form1;
  switch (box) {
    case WindowControl::ComboBox3:
      // The loaded mission; before one is loaded, any mission's name (Open
      // reads it), else the one the box named last.
      if (!editor_.Document.MissionLabel.empty()) {
        // A label without a name falls through to the box's own text.
        const std::string name = missionNameOfLabel(editor_.Document.MissionLabel);
        if (!name.empty()) return name;
      }
      if (std::find(form.ComboBox3.Items.begin(), form.ComboBox3.Items.end(),
                    form.ComboBox3.Text) != form.ComboBox3.Items.end()) {
        return form.ComboBox3.Text;
      }
      return settledMission_;
    case WindowControl::ComboBox1: {
      const std::string language = editor_.Settings.SettingsList.value("Language");
      const LineList& names = editor_.Languages.LanguageFileNames;
      // File names and box entries are matched by position, so the loop ends with the shorter of
      // the two.
      for (int k = 0; k < names.count() && k < static_cast<int>(form.ComboBox1.Items.size()); ++k) {
        if (names[k] == language) return form.ComboBox1.Items[static_cast<std::size_t>(k)];
      }
      return form.ComboBox1.Text;
    }
    case WindowControl::ComboBox2:
      return form.ComboBox2.Items.empty() ? form.ComboBox2.Text : form.ComboBox2.Items.front();
    default:
      return {};
  }
}

// The boxes show what they stand for; the one with the focus keeps what is
// being typed into it.
void MainWindowController::settleBoxes(WindowControl keep) {
  for (WindowControl box :
       {WindowControl::ComboBox1, WindowControl::ComboBox2, WindowControl::ComboBox3}) {
    ComboBoxModel& model = *boxModel(box);
    const std::string settled = settledBoxText(box);
    // Remembered even for the box that keeps its typed text: settledBoxText falls back on it when
    // that text names no mission.
    if (box == WindowControl::ComboBox3) settledMission_ = settled;
    if (box == keep) continue;
    // The entry shown is the one the text names: a toolkit that finds its
    // text in the list on leaving must not take that for a pick.
    const auto found = std::find(model.Items.begin(), model.Items.end(), settled);
    model.Text = settled;
    model.ItemIndex =
        found == model.Items.end() ? -1 : static_cast<int>(found - model.Items.begin());
  }
}

void MainWindowController::leaveBox(WindowControl box) {
  ComboBoxModel* model = boxModel(box);
  if (model == nullptr || showing_ || running_) return;
  // show writes all controls, so edits elsewhere in the window are taken into the model first.
  view_.takeControls(editor_.Form1);
  settleBoxes(WindowControl::None);
  show();
}

bool MainWindowController::close() {
  bool mayClose = false;
  // An error while closing (a file that cannot be written) keeps the window open.
  run([this, &mayClose] { mayClose = FormClose(editor_); });
  // Called after run has ended: the map window's closing event saves its settings through run,
  // which would refuse it while FormClose was still being run.
  if (mayClose) view_.closeOwnedWindows();
  return mayClose;
}

void MainWindowController::connectMap(MapPointerHandlers& pointer, MapWindowEvents& events) {
  // These callbacks hold this, so the controller must live as long as they can be called.
  pointer.select = [this](int entry) { run([this, entry] { mapEntryClick(editor_, entry); }); };
  events.rowClicked = pointer.select;
  events.rowKey = [this](MapTableKey key) { run([this, key] { mapTableKey(editor_, key); }); };
  pointer.startDrag = [this](int entry) {
    // The answers start as false, which is what the map gets when run drops the event or the
    // handler fails.
    bool started = false;
    run([this, entry, &started] { started = startPointDrag(editor_, entry); });
    return started;
  };
  pointer.dragTo = [this](Plan plan, PlanPoint point, double scale) {
    run([this, plan, point, scale] { dragPointTo(editor_, plan, point, scale); });
  };
  pointer.finishDrag = [this] { run([this] { finishPointDrag(editor_); }); };
  pointer.insertAt = [this](Plan plan, PlanPoint point, double scale) {
    run([this, plan, point, scale] { insertAtMapPoint(editor_, plan, point, scale); });
  };
  pointer.insertOnLeg = [this](int after, Plan plan, PlanPoint point, double scale) {
    run([this, after, plan, point, scale] { insertOnMapLeg(editor_, after, plan, point, scale); });
  };
  // Not wrapped in run, because pickMission calls it itself and a nested call would be refused;
  // the same holds for commandKey.
  pointer.switchMission = [this](int mission) { pickMission(mission); };
  events.commandKey = [this](KeyStroke key) { return mapCommandKey(key); };
  pointer.cancelDrag = [this] { run([this] { cancelPointDrag(editor_); }); };
  events.closing = [this](const MapSettings& settings) {
    run([this, &settings] { saveMapSettings(editor_, settings); });
  };
  // A change of settings is saved by the same callback as closing.
  events.settingsChanged = events.closing;
  events.backgroundAsked = [this](MapSettings& settings) {
    bool chosen = false;
    run([this, &settings, &chosen] { chosen = chooseBackground(editor_, settings); });
    return chosen;
  };
  events.referenceGiven = [this](MapSettings& settings, TwoPointCalibration& steps,
                                 const std::string& x, const std::string& y) {
    bool done = false;
    run([&] { done = confirmReferencePoint(editor_, settings, steps, x, y); });
    return done;
  };
}

}  // namespace pennaril
