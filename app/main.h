// The main window. It creates the controls, copies them to and from the
// editor's model, forwards its events to the engine's controller and shows
// what the controller tells it.
#pragma once

#include <QComboBox>
#include <QMainWindow>
#include <QSet>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checkpoint_list_box.h"
#include "editor/editor_state.h"
#include "editor/main_window_controller.h"
#include "editor/showing_user_interface.h"
#include "mission_combo_box.h"
#include "wrapping_check_box.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QTranslator;
class QLineEdit;
class QPushButton;

namespace pennaril {

class TForm2;
class TForm3;
class TForm4;

// A drop-down box that tells when its list is about to open.
class DropDownComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
 signals:
  void dropDown();
};

class TForm1 : public QMainWindow, private MainWindowView {
  Q_OBJECT
 public:
  // `programFolder` holds settings.ini and the folder "languages";
  // `applicationTitle` captions the error box.
  TForm1(UserInterface& ui, const QString& programFolder, const QString& applicationTitle,
         QWidget* parent = nullptr);
  ~TForm1() override;

  Editor& editor() { return editor_; }

  // Opens `path` as Open does, the question whether to save first: from the
  // command line or a file dropped on the window.
  void openFile(const QString& path);
  TForm2* aboutWindow() const { return Form2; }
  TForm3* mapWindow() const { return Form3; }
  TForm4* changesWindow() const { return Form4; }

  // The controls, by their design names.
  QAction* N1;
  QAction* N2;
  QAction* N3;
  QAction* N4;
  QMenu* N5;  // Recent
  QMenu* N6;  // Edit
  QAction* N7;
  QAction* N8;
  QAction* N9;   // Map
  QAction* N21;  // Show changes
  QMenu* N10;    // Route
  QComboBox* ComboBox2;
  MissionComboBox* ComboBox3;
  QPushButton* Button4;
  QGroupBox* GroupBox1;
  CheckpointListBox* ListBox1;
  QPushButton* Button1;
  QPushButton* Button2;
  WrappingCheckBox* CheckBox1;
  QPushButton* Button3;
  QGroupBox* GroupBox2;
  DropDownComboBox* ComboBox1;
  QGroupBox* GroupBox3;
  QGroupBox* GroupBox4;
  QLineEdit* LabeledEdit1;
  QLineEdit* LabeledEdit2;
  QLineEdit* LabeledEdit3;
  QGroupBox* GroupBox5;
  QLineEdit* Edit1;
  QPushButton* Button5;
  QLabel* Label1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab with no control of the window taking it (none has the focus yet).
  bool focusNextPrevChild(bool next) override;

 private:
  void createControls();
  void connectEvents();
  // The control a widget is, a drop-down box's text field counting as its box.
  WindowControl controlOf(const QObject* widget) const;
  QWidget* widgetOf(WindowControl control) const;
  // The menu's action of a command of the engine's table.
  QAction* commandAction(MenuItemModel FormModel::*item) const;
  // A key pressed in a value field that the window's rules left to it.
  bool keyPressInField(std::size_t field, const QKeyEvent& event);
  // Text pasted or dropped into a field at `position`, replacing `replaced`
  // characters: taken only when the whole field then passes the entry rules.
  void insertIntoField(std::size_t field, const QString& text, int position, int replaced);
  void pasteIntoField(std::size_t field);
  bool dropIntoField(std::size_t field, QDropEvent& event);
  void contextMenuInField(std::size_t field, const QContextMenuEvent& event);
  // The list's own menu at `at`; a right click on entry `row` clicks it first.
  void listMenu(int row, const QPoint& at);

  // What the controller asks of the window.
  void takeControls(FormModel& form) override;
  void showControls(const FormModel& form) override;
  void showTitle(const std::string& title) override;
  void showRecentFiles(const std::vector<std::string>& captions) override;
  void showToolkitLanguage(const std::string& locale) override;
  // The list scrolls sideways by itself to its widest entry.
  bool needsListWidth() const override { return false; }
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

  // Boxes and dialogs open only once the window shows what the handler did.
  ShowingUserInterface ui_;
  Editor editor_;
  MainWindowController controller_;
  std::array<QLineEdit*, 4> valueFields_{};
  // The entries the list shows, as the model had them.
  std::vector<std::string> listShown_;
  // The controls that take the focus, in the order of WindowControl after None.
  std::array<QWidget*, 14> controls_{};
  // The menu's actions in the order of the engine's commands.
  std::vector<QAction*> commandActions_;
  // Each command's key that the menu shows without registering it, if any.
  std::vector<std::optional<Shortcut>> shownKeys_;
  // The drop-down menus of the bar with their models.
  std::vector<std::pair<MenuItemModel FormModel::*, QMenu*>> menus_;
  // The Route menu's actions, in its order.
  QList<QAction*> routeActions_;
  QTranslator* toolkitTexts_ = nullptr;
  TForm2* Form2;
  TForm3* Form3 = nullptr;
  TForm4* Form4 = nullptr;
};

}  // namespace pennaril
