// The main window on the standard Windows controls. Each event copies what
// the user changed into the editor's model of the controls, runs the
// engine's handler and shows the model again; an error that ends a handler
// goes to the application error box.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/showing_user_interface.h"
#include "form_design.h"

namespace pennaril::win32 {

class TForm2;
class TForm3;

// The command identifiers of the menu: a command's is its place in the
// engine's table of menu commands plus one, a recent file's
// kRecentFileCommand plus its place among the recent files.
inline constexpr int kRecentFileCommand = 1000;
// Map, the route map window: a command of this front end, not of the engine's table.
inline constexpr int kMapCommand = 900;
// A pick in a drop-down box's list, handled once the box has closed it.
inline constexpr UINT kPickMessage = WM_APP + 1;

class TForm1 {
 public:
  // `programFolder` holds settings.ini and the folder "languages";
  // `applicationTitle` captions the error box. The window is created hidden.
  TForm1(UserInterface& ui, const std::string& programFolder, const std::string& applicationTitle);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND handle() const { return window_; }
  HWND control(Control which) const { return controls_[static_cast<std::size_t>(which)]; }
  Editor& editor() { return editor_; }
  TForm2& aboutWindow() { return *form2_; }
  TForm3& mapWindow() { return *form3_; }
  UINT dpi() const { return dpi_; }

  // Shows the window centred on its monitor.
  void show(int showCommand);
  // Opens `path` as Open does, the question whether to save first: from the
  // command line or a file dropped on the window.
  void openFile(const std::string& path);
  // Runs a menu shortcut pressed in this window or one of its controls;
  // true when `message` was one and is done with.
  bool translateShortcut(MSG& message);
  // Whether the window was closed (the user allowed it).
  bool closed() const { return window_ == nullptr; }

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK groupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR form);
  static LRESULT CALLBACK boxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR form);
  static LRESULT CALLBACK fieldProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR field, DWORD_PTR form);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT listMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT fieldMessage(std::size_t field, HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

  void createMenu();
  void createControls();
  void createShortcuts();
  void createTooltips();
  void layOut();
  void command(int id, int notification, HWND from);
  void Button4Click();
  // Shows the route map window, or brings it to the front.
  void N9Click();
  void connectMap();
  void clickEntry(int row);
  void pickFromBox(Control box, int index);
  void pasteIntoField(std::size_t field, HWND edit);
  void moveBetweenFields(std::size_t field, bool backwards);
  HBRUSH colourControl(HDC dc, HWND control, bool field);
  COLORREF textColourOf(HWND control) const;
  void paintGroup(HWND group) const;
  void dropFiles(HDROP drop);

  // Runs one handler of the engine between the two copies of the controls.
  void runHandler(const std::function<void()>& handler);
  void widgetsToModel();
  void modelToWidgets();
  void showMenu();
  void showRecentFiles();

  // Boxes and dialogs open only once the window shows what the handler did.
  ShowingUserInterface ui_;
  Editor editor_;
  std::string applicationTitle_;
  HWND window_ = nullptr;
  std::array<HWND, kControlCount> controls_{};
  HMENU menu_ = nullptr;
  HMENU recentMenu_ = nullptr;
  HMENU editMenu_ = nullptr;
  int recentPosition_ = 0;  // the place of the Recent menu in the menu bar
  HACCEL shortcuts_ = nullptr;
  HWND tooltips_ = nullptr;
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
  std::vector<std::string> recentShown_;
  std::vector<std::wstring> menuShown_;
  // The keys pressed in each value field and not yet let go: a key released
  // there that was pressed elsewhere (Enter on a box that closed) writes nothing.
  std::array<std::set<WPARAM>, 4> keysDown_;
  HWND focusBeforeLeaving_ = nullptr;
  bool pointerInList_ = false;
  int pressedRow_ = -1;
  bool missionListOpen_ = false;
  bool languageListOpen_ = false;
  bool showing_ = false;  // the program, not the user, changes the controls
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TForm3> form3_;
};

}  // namespace pennaril::win32
