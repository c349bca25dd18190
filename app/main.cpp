#include "main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTranslator>
#include <QUrl>

#include "editor/checkpoint_commands.h"
#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/new_block.h"
#include "editor/open_and_switch.h"
#include "editor/recent_files.h"
#include "editor/route_map_pointer.h"
#include "editor/route_map_settings.h"
#include "editor/saving.h"
#include "editor/settings_and_languages.h"
#include "editor/value_entry.h"
#include "editor/window_texts.h"
#include "editor/window_wiring.h"
#include "main2.h"
#include "main3.h"
#include "qt_text.h"
#include "typed_character.h"
#include "window_placement.h"

namespace pennaril {

namespace {

constexpr int kClientWidth = 840;
constexpr int kClientHeight = 312;

template <class Widget>
Widget* place(Widget* widget, int left, int top, int width, int height) {
  widget->setGeometry(left, top, width, height);
  // No control takes part in keyboard tabbing.
  widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
  return widget;
}

QPushButton* button(QWidget* parent, int left, int top, int width, int height) {
  auto* result = place(new QPushButton(parent), left, top, width, height);
  result->setCursor(Qt::PointingHandCursor);
  return result;
}

QComboBox* editableBox(QComboBox* box, int left, int top) {
  place(box, left, top, 145, 21);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setFocusPolicy(Qt::ClickFocus);
  return box;
}

// An edit field with its caption on the left, as the design's labeled edits.
QLineEdit* labeledEdit(QWidget* parent, const QString& caption, int top) {
  auto* edit = place(new QLineEdit(parent), 24, top, 121, 21);
  auto* label = new QLabel(caption, parent);
  label->setGeometry(8, top, 14, 21);
  label->setBuddy(edit);
  return edit;
}

QColor colourOf(TextColor colour) {
  return QApplication::palette().color(colour == TextColor::WindowText ? QPalette::WindowText
                                                                       : QPalette::Dark);
}

// A group's colour is the text colour of every control inside that takes its font.
void setTextColour(QWidget* widget, TextColor colour) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, colourOf(colour));
    palette.setColor(QPalette::Inactive, role, colourOf(colour));
  }
  widget->setPalette(palette);
}

void showGroup(QGroupBox* box, const GroupBoxModel& model) {
  box->setTitle(toQString(model.Caption));
  box->setEnabled(model.Enabled);
  setTextColour(box, model.FontColor);
}

void showButton(QPushButton* widget, const ButtonModel& model) {
  widget->setText(toQString(model.Caption));
  widget->setEnabled(model.Enabled);
}

void showEdit(QLineEdit* edit, const EditModel& model) {
  const QString text = toQString(model.Text);
  if (edit->text() != text) edit->setText(text);  // keeps the caret while nothing changes
}

void showItems(QComboBox* box, const ComboBoxModel& model) {
  QStringList items;
  for (const auto& item : model.Items) items << toQString(item);
  QStringList shown;
  for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
  if (shown != items) {
    box->clear();
    box->addItems(items);
  }
  box->setCurrentIndex(model.ItemIndex);
  box->setEditText(toQString(model.Text));
}

QKeySequence keySequence(const Shortcut& shortcut) {
  Qt::Key key = Qt::Key_F4;
  switch (shortcut.key) {
    case ShortcutKey::N:
      key = Qt::Key_N;
      break;
    case ShortcutKey::O:
      key = Qt::Key_O;
      break;
    case ShortcutKey::S:
      key = Qt::Key_S;
      break;
    case ShortcutKey::F4:
      key = Qt::Key_F4;
      break;
    case ShortcutKey::Z:
      key = Qt::Key_Z;
      break;
    case ShortcutKey::Y:
      key = Qt::Key_Y;
      break;
  }
  return QKeySequence(shortcut.shift ? Qt::CTRL | Qt::SHIFT | key : Qt::CTRL | key);
}

void takeBox(const QComboBox* box, ComboBoxModel& model) {
  model.Text = fromQString(box->currentText());
  model.ItemIndex = box->currentIndex();
}

}  // namespace

void DropDownComboBox::showPopup() {
  emit dropDown();
  QComboBox::showPopup();
}

TForm1::TForm1(UserInterface& ui, const QString& programFolder, const QString& applicationTitle,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(ui, [this] { modelToWidgets(); }),
      editor_(ui_),
      applicationTitle_(fromQString(applicationTitle)) {
  editor_.Settings.ProgramFolder = fromQString(programFolder);
  editor_.History.setEnabled(true);
  editor_.Settings.KeepsRecentFiles = true;
  setAcceptDrops(true);
  createControls();
  connectEvents();
  runHandler([this] { FormCreate(editor_); });
  Form2 = new TForm2(editor_.Form1, this);
  Form3 = new TForm3(readMapSettings(editor_.Settings), this);
  // Saving, undoing and redoing work from the map window too.
  Form3->addActions({N3, N7, N8});
  connectMap();
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  N1 = menuBar()->addAction(QString());
  N2 = menuBar()->addAction(QString());
  N3 = menuBar()->addAction(QString());
  N4 = menuBar()->addAction(QString());
  N5 = menuBar()->addMenu(QString());
  N6 = menuBar()->addMenu(QString());
  N9 = menuBar()->addAction(QString());
  // The map opens a window of this front end; the engine's tables hold the commands that run
  // handlers.
  N9->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  N9->setShortcutContext(Qt::WindowShortcut);
  N7 = N6->addAction(QString());
  N8 = N6->addAction(QString());
  for (const MenuCommand& command : menuCommands()) {
    QList<QKeySequence> keys;
    for (const Shortcut& shortcut : command.shortcuts) keys << keySequence(shortcut);
    QAction* action = menuAction(command.item);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
  }

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  ComboBox2 = editableBox(new QComboBox(client), 8, 8);
  ComboBox3 = static_cast<MissionComboBox*>(editableBox(new MissionComboBox(client), 167, 8));
  Button4 = button(client, 772, 8, 60, 21);

  GroupBox1 = place(new QGroupBox(client), 8, 35, 217, 241);
  ListBox1 = place(new CheckpointListBox(GroupBox1), 16, 24, 105, 201);
  Button1 = button(GroupBox1, 127, 24, 75, 25);
  Button2 = button(GroupBox1, 127, 55, 75, 25);
  // One control: the caption wraps inside it and a click anywhere on it works the box.
  CheckBox1 = place(new WrappingCheckBox(GroupBox1), 127, 128, 75, 28);
  CheckBox1->setCursor(Qt::PointingHandCursor);
  Button3 = button(GroupBox1, 127, 200, 75, 25);
  // Delete keeps its own font in the window-text colour.
  setTextColour(Button2, TextColor::WindowText);

  GroupBox2 = place(new QGroupBox(client), 655, 35, 177, 57);
  ComboBox1 = static_cast<DropDownComboBox*>(editableBox(new DropDownComboBox(GroupBox2), 16, 20));

  GroupBox3 = place(new QGroupBox(client), 248, 35, 385, 153);
  GroupBox4 = place(new QGroupBox(GroupBox3), 16, 24, 169, 113);
  LabeledEdit1 = labeledEdit(GroupBox4, QStringLiteral("X"), 20);
  LabeledEdit2 = labeledEdit(GroupBox4, QStringLiteral("Y"), 47);
  LabeledEdit3 = labeledEdit(GroupBox4, QStringLiteral("Z"), 74);
  GroupBox5 = place(new QGroupBox(GroupBox3), 200, 24, 169, 57);
  Edit1 = place(new QLineEdit(GroupBox5), 24, 20, 119, 21);

  Button5 = button(client, 8, 282, 75, 25);
  Button5->setText(QStringLiteral("Donate"));
  Label1 = new QLabel(QStringLiteral("Pennaril by Orvask"), client);
  Label1->adjustSize();
  Label1->move(kClientWidth - 8 - Label1->width(), 291);

  // The window takes the size of its client area and the menu bar, and keeps it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  centreOnScreen(this);
}

void TForm1::connectEvents() {
  for (const MenuCommand& command : menuCommands()) {
    const Handler run = command.run;
    connect(menuAction(command.item), &QAction::triggered, this,
            [this, run] { runHandler([this, run] { run(editor_); }); });
  }
  connect(N9, &QAction::triggered, this, &TForm1::N9Click);
  connect(ComboBox3, &MissionComboBox::picked, this, [this](int index) {
    runHandler([this, index] {
      editor_.Form1.ComboBox3.ItemIndex = index;
      ComboBox3Click(editor_);
    });
  });
  connect(ComboBox2, &QComboBox::activated, this,
          [this] { runHandler([this] { ComboBox2Click(editor_); }); });
  connect(ComboBox1, &DropDownComboBox::dropDown, this,
          [this] { runHandler([this] { ComboBox1DropDown(editor_); }); });
  connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
    runHandler([this, index] {
      editor_.Form1.ComboBox1.ItemIndex = index;
      ComboBox1Click(editor_);
    });
  });
  connect(CheckBox1, &QCheckBox::clicked, this,
          [this] { runHandler([this] { CheckBox1Click(editor_); }); });
  connect(ListBox1, &CheckpointListBox::entryClicked, this, &TForm1::ListBox1Clicked);
  ListBox1->installEventFilter(this);
  const std::array<QLineEdit*, 4> edits = {LabeledEdit1, LabeledEdit2, LabeledEdit3, Edit1};
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const ValueFieldWiring& wiring = valueFieldWiring()[i];
    valueFields_[i] = {edits[i], wiring.keyPress, wiring.keyUp, wiring.model, {}};
    edits[i]->installEventFilter(this);
  }
  for (const ButtonCommand& command : buttonCommands()) {
    const Handler run = command.run;
    connect(pushButton(command.button), &QPushButton::clicked, this,
            [this, run] { runHandler([this, run] { run(editor_); }); });
  }
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

template <class Handler>
void TForm1::runHandler(Handler&& handler) {
  widgetsToModel();
  try {
    handler();
  } catch (const std::exception& error) {
    // The rest of the handler is skipped; what it changed stays.
    editor_.ui.showMessage(errorBoxText(error.what()), applicationTitle_, MessageIcon::Error,
                           MessageButtons::Ok);
  }
  modelToWidgets();
}

void TForm1::widgetsToModel() {
  FormModel& form = editor_.Form1;
  takeBox(ComboBox1, form.ComboBox1);
  takeBox(ComboBox2, form.ComboBox2);
  takeBox(ComboBox3, form.ComboBox3);
  // The list may hold a current row that is not selected (the focus puts
  // one on the first entry); only a selected entry counts.
  const QListWidgetItem* current = ListBox1->currentItem();
  form.ListBox1.ItemIndex =
      current != nullptr && current->isSelected() ? ListBox1->currentRow() : -1;
  form.CheckBox1.Checked = CheckBox1->isChecked();
  form.LabeledEdit1.Text = fromQString(LabeledEdit1->text());
  form.LabeledEdit2.Text = fromQString(LabeledEdit2->text());
  form.LabeledEdit3.Text = fromQString(LabeledEdit3->text());
  form.Edit1.Text = fromQString(Edit1->text());
}

void TForm1::modelToWidgets() {
  const FormModel& form = editor_.Form1;
  // The program's own changes must not look like the user's to the handlers.
  // Only this window's controls: the windows it owns block their own, and
  // their views (the map's table and its headers) follow their models by signals.
  const QList<QWidget*> controls = findChildren<QWidget*>();
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QWidget* control : controls) {
    if (control->window() == this) blockers.push_back(std::make_unique<QSignalBlocker>(control));
  }

  setWindowTitle(toQString(pennaril::windowTitle(editor_)));
  N1->setText(toQString(form.N1.Caption));
  N2->setText(toQString(form.N2.Caption));
  N3->setText(toQString(form.N3.Caption));
  N4->setText(toQString(form.N4.Caption));
  N5->setTitle(toQString(form.N5.Caption));
  N6->setTitle(toQString(form.N6.Caption));
  N7->setText(toQString(form.N7.Caption));
  N8->setText(toQString(form.N8.Caption));
  N9->setText(toQString(form.N9.Caption));
  N7->setEnabled(editor_.History.canUndo());
  N8->setEnabled(editor_.History.canRedo());
  showRecentFiles();
  showToolkitLanguage();
  Button1->setToolTip(toQString(form.Button1.Hint));
  Button2->setToolTip(toQString(form.Button2.Hint));
  Button3->setToolTip(toQString(form.Button3.Hint));
  CheckBox1->setToolTip(toQString(form.CheckBox1.Hint));
  LabeledEdit1->setToolTip(toQString(form.LabeledEdit1.Hint));
  LabeledEdit2->setToolTip(toQString(form.LabeledEdit2.Hint));
  LabeledEdit3->setToolTip(toQString(form.LabeledEdit3.Hint));
  Edit1->setToolTip(toQString(form.Edit1.Hint));
  showItems(ComboBox1, form.ComboBox1);
  showItems(ComboBox2, form.ComboBox2);
  showItems(ComboBox3, form.ComboBox3);
  showButton(Button4, form.Button4);
  showGroup(GroupBox1, form.GroupBox1);
  showGroup(GroupBox2, form.GroupBox2);
  showGroup(GroupBox3, form.GroupBox3);
  showGroup(GroupBox4, form.GroupBox4);
  showGroup(GroupBox5, form.GroupBox5);
  setTextColour(GroupBox4, form.GroupBox3.FontColor);  // takes its parent's font
  showButton(Button1, form.Button1);
  showButton(Button2, form.Button2);
  showButton(Button3, form.Button3);
  CheckBox1->setText(toQString(form.CheckBox1.Caption));
  CheckBox1->setEnabled(form.CheckBox1.Enabled);
  CheckBox1->setChecked(form.CheckBox1.Checked);

  QStringList items;
  for (const auto& item : form.ListBox1.Items) items << toQString(item);
  QStringList shown;
  for (int i = 0; i < ListBox1->count(); ++i) shown << ListBox1->item(i)->text();
  if (shown != items) {
    ListBox1->clear();
    ListBox1->addItems(items);
  }
  ListBox1->setCurrentRow(form.ListBox1.ItemIndex);
  if (form.ListBox1.ItemIndex < 0) ListBox1->clearSelection();

  showEdit(LabeledEdit1, form.LabeledEdit1);
  showEdit(LabeledEdit2, form.LabeledEdit2);
  showEdit(LabeledEdit3, form.LabeledEdit3);
  showEdit(Edit1, form.Edit1);
  if (Form3 != nullptr && Form3->isVisible()) Form3->showModel(editor_);
}

void TForm1::openFile(const QString& path) {
  runHandler([this, path] { openNamedFile(editor_, fromQString(path)); });
}

// The recent files, newest first, numbered as their access keys.
void TForm1::showRecentFiles() {
  const std::vector<std::string> files = recentFiles(editor_.Settings);
  if (files == recentShown_) return;
  recentShown_ = files;
  N5->clear();
  for (std::size_t k = 0; k < files.size(); ++k) {
    QAction* item = N5->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(toQString(files[k])));
    const int index = static_cast<int>(k);
    connect(item, &QAction::triggered, this,
            [this, index] { runHandler([this, index] { openRecentFile(editor_, index); }); });
  }
  N5->setEnabled(!files.empty());
}

// The toolkit's own words (Yes, No, Cancel, the file dialogs) in the
// language the language file names.
void TForm1::showToolkitLanguage() {
  const QString locale = toQString(editor_.Languages.LanguageList.value("Locale"));
  if (locale == toolkitLocale_) return;
  toolkitLocale_ = locale;
  if (toolkitTexts_ != nullptr) {
    QCoreApplication::removeTranslator(toolkitTexts_);
    delete toolkitTexts_;
    toolkitTexts_ = nullptr;
  }
  if (locale.isEmpty()) return;
  auto* texts = new QTranslator(this);
  if (texts->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(texts);
    toolkitTexts_ = texts;
  } else {
    delete texts;
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
  }
}

// A file dropped from a file manager opens as Open opens it; anything else is ignored.
void TForm1::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      openFile(url.toLocalFile());
      return;
    }
  }
}

QAction* TForm1::menuAction(MenuItemModel FormModel::*item) const {
  const std::pair<MenuItemModel FormModel::*, QAction*> actions[] = {
      {&FormModel::N1, N1}, {&FormModel::N2, N2}, {&FormModel::N3, N3},
      {&FormModel::N4, N4}, {&FormModel::N7, N7}, {&FormModel::N8, N8}};
  for (const auto& [model, action] : actions) {
    if (model == item) return action;
  }
  return nullptr;
}

QPushButton* TForm1::pushButton(ButtonModel FormModel::*button) const {
  if (button == &FormModel::Button1) return Button1;
  if (button == &FormModel::Button2) return Button2;
  if (button == &FormModel::Button3) return Button3;
  return button == nullptr ? Button5 : Button4;
}

void TForm1::ListBox1Clicked(int row) {
  runHandler([this, row] {
    editor_.Form1.ListBox1.ItemIndex = row;
    ListBox1Click(editor_);
  });
}

void TForm1::Button4Click() {
  // Not modal: both windows stay usable; a visible About window comes to the front.
  if (Form2->isVisible()) {
    Form2->raise();
    Form2->activateWindow();
  } else {
    Form2->show();
  }
}

void TForm1::N9Click() {
  Form3->showModel(editor_);
  if (Form3->isVisible()) {
    Form3->raise();
    Form3->activateWindow();
  } else {
    Form3->showBeside(*this);
  }
}

// The map's clicks and drags run the engine's handlers as the list's do.
void TForm1::connectMap() {
  RouteView* map = Form3->Map;
  map->handlers().select = [this](int entry) {
    runHandler([this, entry] { mapEntryClick(editor_, entry); });
  };
  Form3->rowClicked = map->handlers().select;
  Form3->rowKey = [this](MapTableKey key) {
    runHandler([this, key] { mapTableKey(editor_, key); });
  };
  map->handlers().startDrag = [this](int entry) {
    bool started = false;
    runHandler([this, entry, &started] { started = startPointDrag(editor_, entry); });
    return started;
  };
  map->handlers().dragTo = [this](Plan plan, PlanPoint point, double scale) {
    runHandler([this, plan, point, scale] { dragPointTo(editor_, plan, point, scale); });
  };
  map->handlers().finishDrag = [this] { runHandler([this] { finishPointDrag(editor_); }); };
  map->handlers().cancelDrag = [this] { runHandler([this] { cancelPointDrag(editor_); }); };
  Form3->closing = [this](const MapSettings& settings) {
    runHandler([this, &settings] { saveMapSettings(editor_, settings); });
  };
  Form3->settingsChanged = Form3->closing;
  Form3->backgroundAsked = [this](MapSettings& settings) {
    bool chosen = false;
    runHandler([this, &settings, &chosen] { chosen = chooseBackground(editor_, settings); });
    return chosen;
  };
  Form3->referenceGiven = [this](MapSettings& settings, TwoPointCalibration& steps,
                                 const std::string& x, const std::string& y) {
    bool done = false;
    runHandler([&] { done = confirmReferencePoint(editor_, settings, steps, x, y); });
    return done;
  };
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::Enter) {
    runHandler([this] { ListBox1MouseEnter(editor_); });
    return false;
  }
  if (ValueField* field = valueField(watched)) {
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto& key = *static_cast<QKeyEvent*>(event);
        field->keysDown.insert(key.key());
        if (undoOrRedoKey(key) || moveBetweenFields(*field, key)) return true;
        if (key.matches(QKeySequence::Paste)) {
          pasteIntoField(*field);
          return true;
        }
        return keyPressInField(*field, key);
      }
      case QEvent::KeyRelease:
        keyReleaseInField(*field, *static_cast<QKeyEvent*>(event));
        break;
      case QEvent::FocusIn:
        runHandler([this] { ValueFieldEnter(editor_); });
        break;
      case QEvent::DragEnter:
        if (static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
          dragEnterEvent(static_cast<QDragEnterEvent*>(event));
          return true;
        }
        break;
      case QEvent::Drop:
        if (static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
          dropEvent(static_cast<QDropEvent*>(event));
          return true;
        }
        return dropIntoField(*field, *static_cast<QDropEvent*>(event));
      case QEvent::ContextMenu:
        contextMenuInField(*field, *static_cast<QContextMenuEvent*>(event));
        return true;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

TForm1::ValueField* TForm1::valueField(const QObject* watched) {
  for (ValueField& field : valueFields_) {
    if (field.edit == watched) return &field;
  }
  return nullptr;
}

bool TForm1::undoOrRedoKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const bool undo = event.key() == Qt::Key_Z && modifiers == Qt::ControlModifier;
  const bool redo =
      (event.key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
      (event.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
  if (undo) runHandler([this] { N7Click(editor_); });
  if (redo) runHandler([this] { N8Click(editor_); });
  return undo || redo;
}

bool TForm1::moveBetweenFields(const ValueField& field, const QKeyEvent& event) {
  const int key = event.key();
  const bool backwards =
      key == Qt::Key_Backtab || (key == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier));
  if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return &&
      key != Qt::Key_Enter) {
    return false;
  }
  const int here = static_cast<int>(&field - valueFields_.data());
  const int next = nextValueField(editor_.Form1, here, backwards);
  QLineEdit* target = valueFields_[static_cast<std::size_t>(next)].edit;
  target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  target->selectAll();
  return true;
}

bool TForm1::keyPressInField(ValueField& field, const QKeyEvent& event) {
  const std::optional<char16_t> typed = typedCharacter(event);
  if (!typed) return false;
  char16_t key = *typed;
  const QLineEdit* edit = field.edit;
  const bool selection = edit->hasSelectedText();
  const auto start =
      static_cast<std::size_t>(selection ? edit->selectionStart() : edit->cursorPosition());
  const auto length = static_cast<std::size_t>(selection ? edit->selectionLength() : 0);
  runHandler([&] { field.keyPress(editor_, key, start, length); });
  return key == 0;  // a refused character never reaches the field
}

void TForm1::keyReleaseInField(ValueField& field, const QKeyEvent& event) {
  // A key held down types repeatedly but writes once, when it is let go.
  if (event.isAutoRepeat()) return;
  // Only a key this field received: Enter that closed a box lands here too.
  if (!field.keysDown.remove(event.key())) return;
  runHandler([&] { field.keyUp(editor_); });
}

void TForm1::insertIntoField(ValueField& field, const QString& text, int position, int replaced) {
  const QString result = QString(field.edit->text()).replace(position, replaced, text);
  bool taken = false;
  runHandler([&] {
    taken = takeInsertedText(editor_, editor_.Form1.*field.model, field.keyUp, fromQString(result));
  });
  if (taken) field.edit->setCursorPosition(position + static_cast<int>(text.size()));
}

void TForm1::pasteIntoField(ValueField& field) {
  const QLineEdit* edit = field.edit;
  const QString text = QApplication::clipboard()->text();
  if (edit->hasSelectedText()) {
    insertIntoField(field, text, edit->selectionStart(), edit->selectionLength());
  } else {
    insertIntoField(field, text, edit->cursorPosition(), 0);
  }
}

bool TForm1::dropIntoField(ValueField& field, QDropEvent& event) {
  if (!event.mimeData()->hasText() || !field.edit->isEnabled()) return false;
  const int position = field.edit->cursorPositionAt(event.position().toPoint());
  event.acceptProposedAction();
  insertIntoField(field, event.mimeData()->text(), position, 0);
  return true;
}

// The field's own menu, with Paste under the entry rules; any other change
// it makes (Cut, Delete, Undo) is written as a key release would write it.
void TForm1::contextMenuInField(ValueField& field, const QContextMenuEvent& event) {
  QMenu* menu = field.edit->createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QStringLiteral("edit-paste")) {
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, [this, &field] { pasteIntoField(field); });
    }
  }
  const QString before = field.edit->text();
  bool pasted = false;
  connect(menu, &QMenu::triggered, this, [&pasted](QAction* action) {
    pasted = action->objectName() == QStringLiteral("edit-paste");
  });
  menu->exec(event.globalPos());
  delete menu;
  if (!pasted && field.edit->text() != before) runHandler([&] { field.keyUp(editor_); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  // An error while closing (a file that cannot be written) keeps the window open.
  bool mayClose = false;
  runHandler([this, &mayClose] { mayClose = FormClose(editor_); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  Form2->close();
  if (Form3->isVisible()) Form3->close();
  event->accept();
}

}  // namespace pennaril
