// What the main window does with its events, decided once for every front
// end: a window creates its controls, copies them to and from the model,
// forwards its events here and shows what it is told through MainWindowView.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/changes_window.h"
#include "editor/editor_state.h"
#include "editor/map_pointer.h"
#include "editor/route_map_settings.h"
#include "editor/window_wiring.h"

namespace pennaril {

// What the controller asks of a window.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // Copies what the user changed in the controls into the model.
  virtual void takeControls(FormModel& form) = 0;
  // Shows the model in the controls: captions, texts, states, the menu's
  // captions and whether its items are enabled.
  virtual void showControls(const FormModel& form) = 0;
  virtual void showTitle(const std::string& title) = 0;
  // The Recent menu's items, in order; each runs MainWindowController::openRecent.
  virtual void showRecentFiles(const std::vector<std::string>& captions) = 0;
  // The toolkit's own words (Yes, No, the file dialogs) in the language
  // with this locale name; empty for the toolkit's default.
  virtual void showToolkitLanguage(const std::string& locale) = 0;
  // Whether the list needs to be told its widest entry's width; a list
  // that scrolls sideways to its widest entry by itself does not, and its
  // entries are then not measured.
  virtual bool needsListWidth() const { return true; }
  // The width of the list's widest entry, so that the whole of it can be
  // scrolled to.
  virtual void showListWidth(int width) { (void)width; }
  // A route map window that is open follows the model.
  virtual void showMap(const Editor& editor) = 0;
  // Shows the route map window, or brings it to the front.
  virtual void openMap(const Editor& editor) = 0;
  // Shows the About window, or brings it to the front.
  virtual void openAbout() = 0;
  // Shows the Show changes window with `text`, or brings it to the front.
  virtual void openChanges(const ChangesText& text) { (void)text; }
  // Whether the Show changes window is open.
  virtual bool changesOpen() const { return false; }
  // The open Show changes window shows `text` from now on.
  virtual void showChanges(const ChangesText& text) { (void)text; }
  // The window may close: the windows it owns close first.
  virtual void closeOwnedWindows() = 0;

  virtual WindowControl focusedControl() const = 0;
  // Whether the control can take the focus: enabled, in enabled groups.
  virtual bool usable(WindowControl control) const = 0;
  // Gives the control the focus; a value field's text all selected when `selectAll`.
  virtual void focus(WindowControl control, bool selectAll) = 0;
  // The width of `text` in the list's font, in pixels; asked only when the
  // list needs its width.
  virtual int textWidth(const std::string& text) const {
    (void)text;
    return 0;
  }
};

class MainWindowController {
 public:
  // `applicationTitle` captions the error box.
  MainWindowController(Editor& editor, MainWindowView& view, std::string applicationTitle);

  // Start-up: the settings, the language and the controls.
  void start();

  // Runs one handler of the engine between the two copies of the controls.
  // An error that ends a handler goes to the error box; what it changed
  // stays. The control that had the focus gets it back when the handler
  // left it usable (Cancel in a question put its group back). Returns false
  // when it ran nothing: the program's own changes to the controls, and an
  // event that comes while a handler runs, run no handler.
  bool run(const std::function<void()>& handler);
  // Shows the model: the title, the menus, the controls, the open map.
  void show();
  // Whether the window is being brought up to date by the program.
  bool showing() const { return showing_; }

  // The window's events, each the user's.
  void menuCommand(std::size_t index);  // menuCommands()[index]
  void buttonClick(std::size_t index);  // buttonCommands()[index]
  void openRecent(int index);
  // A file named on the command line or dropped on the window.
  void openFile(const std::string& path);
  void pickMission(int index);
  void pickLanguage(int index);
  void languageDropDown();
  void pickMode();
  void clickCheckBox();
  void clickEntry(int row);
  // Entry `entry` of the list dragged and let go over row `row`.
  void dragEntry(int entry, int row);
  // A key pressed on the route map's drawing or in its table: true when it
  // was a command's there (Ctrl+C, Ctrl+V) and ran.
  bool mapCommandKey(KeyStroke key);
  void pointerEntersList();
  void showAbout();
  void showMapWindow();
  // Edit > Show changes.
  void showChangesWindow();
  // The focus came into a value field.
  void enterValueField();

  // A key pressed in `where` (`code` the toolkit's own number for it);
  // true when it is the window's (Undo, Redo, moving the focus, Enter in a
  // drop-down box, Copy and Paste in the list) and the control must not get it.
  bool keyDown(WindowControl where, KeyStroke key, int code);
  // A character typed in value field `field` with this selection; it comes
  // back as 0 when refused, and then must not reach the field.
  void typeInField(std::size_t field, char16_t& key, std::size_t selectionStart,
                   std::size_t selectionLength);
  // A key let go in value field `field`: writes once, and only a key that
  // was pressed there (Enter that closed a box lands here too).
  void keyUpInField(std::size_t field, int code, bool autoRepeat);
  // The field's own menu changed its text (Cut, Delete, Undo): written as a
  // key release writes.
  void fieldEditedByMenu(std::size_t field);
  // Text pasted or dropped into a field makes `result`; true when it was
  // taken (the whole field then passes the entry rules).
  bool insertIntoField(std::size_t field, const std::string& result);
  // A drop-down box lost the focus: typed text that was not picked from the
  // list goes back to what the box stands for.
  void leaveBox(WindowControl box);

  // The window is asked to close; true when it may.
  bool close();
  // The route map window's events run their handlers here.
  void connectMap(MapPointerHandlers& pointer, MapWindowEvents& events);

  // What a drop-down box stands for: the loaded mission, the language in
  // use, the one mode; typed text goes back to it.
  std::string settledBoxText(WindowControl box) const;

 private:
  // Runs a handler that reads the mission box's text (Create, Open): no box
  // keeps typed text afterwards, not even the one with the focus.
  void runReadingBoxes(const std::function<void()>& handler);
  // The user picked entry `index` of `box`'s list: the box shows it, then `handler` runs.
  void pickFromBox(ComboBoxModel& box, int index, Handler handler);
  ComboBoxModel* boxModel(WindowControl box);
  void settleBoxes(WindowControl keep);

  Editor& editor_;
  MainWindowView& view_;
  std::string applicationTitle_;
  bool showing_ = false;
  bool running_ = false;
  bool readingBoxes_ = false;
  std::vector<std::string> recentShown_;
  bool recentKnown_ = false;
  std::string localeShown_;
  bool localeKnown_ = false;
  std::vector<std::string> listMeasured_;
  std::vector<int> listWidths_;  // of each entry of listMeasured_
  std::array<std::set<int>, 4> keysDown_;
  // The mission the mission box stood for after the last handler.
  std::string settledMission_;
  // What the Show changes window shows, while it is open.
  ChangesFollower changes_;
};

}  // namespace pennaril
