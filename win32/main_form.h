// The main window on the standard Windows controls. It creates the
// controls, copies them to and from the editor's model, forwards its events
// to the engine's controller and shows what the controller tells it.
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
#include "editor/main_window_controller.h"
#include "editor/showing_user_interface.h"
#include "form_design.h"

namespace pennaril::win32 {

class TForm2;
class TForm3;
class TForm4;

// The command identifiers of the menu: a command's is its place in the
// engine's table of menu commands plus one, a recent file's
// kRecentFileCommand plus its place among the recent files.
inline constexpr int kRecentFileCommand = 1000;
// A pick in a drop-down box's list, handled once the box has closed it.
inline constexpr UINT kPickMessage = WM_APP + 1;

class TForm1 : private MainWindowView {
 public:
  // `programFolder` holds settings.ini and the folder "languages";
  // `applicationTitle` captions the error box. The window is created hidden.
  TForm1(UserInterface& ui, const std::string& programFolder, const std::string& applicationTitle);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND handle() const { return window_; }
  HWND control(Control which) const { return controls_[static_cast<std::size_t>(which)]; }
  HMENU menu() const { return menu_; }
  // The drop-down menu of the bar whose caption the model holds in `item`.
  HMENU popupMenu(MenuItemModel FormModel::*item) const;
  // The checkpoint list's own menu, as the right button opens it.
  HMENU listMenu() const { return listMenu_; }
  Editor& editor() { return editor_; }
  TForm2& aboutWindow() { return *form2_; }
  TForm3& mapWindow() { return *form3_; }
  TForm4& changesWindow() { return *form4_; }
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
  HMENU menuHolding(const MenuCommand& command) const;
  void openListMenu(HWND list, LPARAM at);
  // A drag of a list entry: the row it would be let go over, shown while it
  // goes on; ended without a move by Escape or another window taking the mouse.
  int dropRowAt(HWND list, LPARAM point) const;
  void showDropRow(HWND list, int row);
  void paintDropRow(HWND list) const;
  void cancelEntryDrag(HWND list);
  void createControls();
  void createShortcuts();
  void createTooltips();
  void layOut();
  void command(int id, int notification, HWND from);
  void pickFromBox(Control box, int index);
  void pasteIntoField(std::size_t field, HWND edit);
  HBRUSH colourControl(HDC dc, HWND control, bool field);
  COLORREF textColourOf(HWND control) const;
  void paintGroup(HWND group) const;
  void dropFiles(HDROP drop);
  // The control a window is, a drop-down box's text field counting as its box.
  WindowControl controlOf(HWND window) const;
  void showMenu(const FormModel& form);

  // What the controller asks of the window.
  void takeControls(FormModel& form) override;
  void showControls(const FormModel& form) override;
  void showTitle(const std::string& title) override;
  void showRecentFiles(const std::vector<std::string>& captions) override;
  void showToolkitLanguage(const std::string&) override {}
  void showListWidth(int width) override;
  void showMap(const Editor& editor) override;
  void openMap(const Editor& editor) override;
  void openAbout() override;
  void openChanges(const ChangesText& text) override;
  bool changesOpen() const override;
  void showChanges(const ChangesText& text) override;
  void closeOwnedWindows() override;
  WindowControl focusedControl() const override;
  bool usable(WindowControl control) const override;
  void focus(WindowControl control, bool selectAll) override;
  int textWidth(const std::string& text) const override;

  // Boxes and dialogs open only once the window shows what the handler did.
  ShowingUserInterface ui_;
  Editor editor_;
  MainWindowController controller_;
  HWND window_ = nullptr;
  std::array<HWND, kControlCount> controls_{};
  HMENU menu_ = nullptr;
  HMENU recentMenu_ = nullptr;
  HMENU listMenu_ = nullptr;
  int recentPosition_ = 0;  // the place of the Recent menu in the menu bar
  // The drop-down menus of the bar (Edit, Route) and their places in it.
  struct Popup {
    MenuItemModel FormModel::*item;
    HMENU menu;
    int position;
  };
  std::vector<Popup> popups_;
  HACCEL shortcuts_ = nullptr;
  HWND tooltips_ = nullptr;
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
  std::vector<std::wstring> menuShown_;
  std::vector<std::string> listShown_;  // the entries ListBox1 shows
  HWND focusBeforeLeaving_ = nullptr;
  bool pointerInList_ = false;
  int pressedRow_ = -1;
  POINT pressedAt_{};
  bool draggingEntry_ = false;
  bool releasingDrag_ = false;  // the list lets the mouse go at the end of a drag
  bool ignoreRelease_ = false;  // the button of a cancelled drag is still down
  int dropRow_ = -1;            // the place a drag would move the entry to, as shown
  bool missionListOpen_ = false;
  bool languageListOpen_ = false;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<TForm4> form4_;
};

}  // namespace pennaril::win32
