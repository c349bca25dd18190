// The main window. Each event copies what the user changed into the
// editor's model of the controls, runs the engine's handler, and shows the
// model again; an error that ends a handler goes to the application error box.
#pragma once

#include <QComboBox>
#include <QMainWindow>
#include <QSet>
#include <array>
#include <string>

#include "checkpoint_list_box.h"
#include "editor/editor_state.h"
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

// A drop-down box that tells when its list is about to open.
class DropDownComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
 signals:
  void dropDown();
};

class TForm1 : public QMainWindow {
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

  // The controls, by their design names.
  QAction* N1;
  QAction* N2;
  QAction* N3;
  QAction* N4;
  QMenu* N5;  // Recent
  QMenu* N6;  // Edit
  QAction* N7;
  QAction* N8;
  QAction* N9;  // Map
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

 private:
  void createControls();
  void connectEvents();
  void Button4Click();
  // Shows the route map window, or brings it to the front.
  void N9Click();
  void connectMap();
  void showRecentFiles();
  void showToolkitLanguage();
  // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in a field undo and redo; true when the key did.
  bool undoOrRedoKey(const QKeyEvent& event);
  // The control that shows a menu item or button of the model; the Donate button for none.
  QAction* menuAction(MenuItemModel FormModel::*item) const;
  QPushButton* pushButton(ButtonModel FormModel::*button) const;
  void ListBox1Clicked(int row);
  // A value field, its two key handlers, and the keys pressed in it and not
  // yet let go: a key released there that was pressed elsewhere (Enter on a
  // box that closed) writes nothing.
  struct ValueField {
    QLineEdit* edit;
    void (*keyPress)(Editor&, char16_t&, std::size_t, std::size_t);
    void (*keyUp)(Editor&);
    EditModel FormModel::*model;
    QSet<int> keysDown;
  };
  ValueField* valueField(const QObject* watched);
  // Tab and Enter move between the value fields; true when the key did.
  bool moveBetweenFields(const ValueField& field, const QKeyEvent& event);
  // Runs the field's key-press handler; true when the key was refused.
  bool keyPressInField(ValueField& field, const QKeyEvent& event);
  void keyReleaseInField(ValueField& field, const QKeyEvent& event);
  // Text pasted or dropped into a field at `position`, replacing `replaced`
  // characters: taken only when the whole field then passes the entry rules.
  void insertIntoField(ValueField& field, const QString& text, int position, int replaced);
  void pasteIntoField(ValueField& field);
  bool dropIntoField(ValueField& field, QDropEvent& event);
  void contextMenuInField(ValueField& field, const QContextMenuEvent& event);
  // Runs one handler of the engine between the two copies of the controls.
  template <class Handler>
  void runHandler(Handler&& handler);
  void widgetsToModel();
  void modelToWidgets();

  // Boxes and dialogs open only once the window shows what the handler did.
  ShowingUserInterface ui_;
  Editor editor_;
  std::array<ValueField, 4> valueFields_{};
  std::string applicationTitle_;
  std::vector<std::string> recentShown_;
  QTranslator* toolkitTexts_ = nullptr;
  QString toolkitLocale_;
  TForm2* Form2;
  TForm3* Form3 = nullptr;
};

}  // namespace pennaril
