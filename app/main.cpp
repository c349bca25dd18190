#include "main.h"

#include <algorithm>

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

#include "editor/checkpoint_list_box.h"
#include "editor/route_map_settings.h"
#include "editor/value_entry.h"
#include "editor/window_wiring.h"
#include "main2.h"
#include "main3.h"
#include "main4.h"
#include "qt_keys.h"
#include "qt_text.h"
#include "typed_character.h"
#include "window_placement.h"

namespace pennaril {

namespace {

// The coordinates in createControls are worked out for this client area: Button4 ends at 772 + 60
// = 832 and leaves 8 pixels on the right, Button5 ends at 282 + 25 = 307 and leaves 5 below.
constexpr int kClientWidth = 840;
constexpr int kClientHeight = 312;

// Hands back the same pointer in its own type, so that a widget can be created, placed and stored
// in one expression. The coordinates are relative to the widget's parent.
template <class Widget>
Widget* place(Widget* widget, int left, int top, int width, int height) {
  widget->setGeometry(left, top, width, height);
  // Tab moves by the engine's order, not the toolkit's.
  widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
  return widget;
}

QPushButton* button(QWidget* parent, int left, int top, int width, int height) {
  auto* result = place(new QPushButton(parent), left, top, width, height);
  result->setCursor(Qt::PointingHandCursor);
  return result;
}

// setEditable comes before lineEdit(), because a box has no text field until it is editable.
// NoInsert keeps Enter from adding the typed text to the items. The result is a plain QComboBox,
// so callers with a derived box cast it back to the type they have just created.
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

// Asks the application's palette, not a widget's, so that a colour set earlier by setTextColour
// does not feed into the next one.
QColor colourOf(TextColor colour) {
  return QApplication::palette().color(colour == TextColor::WindowText ? QPalette::WindowText
                                                                       : QPalette::Dark);
}

// A group's colour is the text colour of every control inside that takes its font.
void setTextColour(QWidget* widget, TextColor colour) {
  QPalette palette = widget->palette();
  // The Disabled colours are left as they are, so that a disabled control still looks greyed
  // whatever colour its group has.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, colourOf(colour));
    palette.setColor(QPalette::Inactive, role, colourOf(colour));
  }
  widget->setPalette(palette);
}

// The controls inside inherit both the disabled state and the colour, except for the colour roles
// a control has had set on itself, as Button2 has in createControls.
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

// The order matters: refilling an empty box makes its first item current, so the index is set
// afterwards, and setting the index overwrites the text field, so the text comes last. That lets a
// box show typed text that matches none of its items. The items are rebuilt only when they differ.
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

// Text and index are taken separately, since the text typed in an editable box need not be that of
// its current item.
void takeBox(const QComboBox* box, ComboBoxModel& model) {
  model.Text = fromQString(box->currentText());
  model.ItemIndex = box->currentIndex();
}

}  // namespace

// The signal goes out before the list opens, so that a directly connected handler can still change
// the items the list will show.
void DropDownComboBox::showPopup() {
  emit dropDown();
  QComboBox::showPopup();
}

// The callback given to ui_ only captures this and looks up controller_ when it runs, so it must
// not be called before controller_ has been constructed.
TForm1::TForm1(UserInterface& ui, const QString& programFolder, const QString& applicationTitle,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(ui, [this] { controller_.show(); }),
      editor_(ui_),
      controller_(editor_, *this, fromQString(applicationTitle)) {
  editor_.Settings.ProgramFolder = fromQString(programFolder);
  editor_.History.setEnabled(true);
  editor_.Settings.KeepsRecentFiles = true;
  setAcceptDrops(true);
  // connectEvents needs the widgets, and the controller may use both once started. The other
  // windows do not exist yet during start(); showMap and changesOpen test their pointers for null,
  // while the other methods that use these windows expect them to be there.
  createControls();
  connectEvents();
  controller_.start();
  // The three windows are children of this one, so Qt deletes them with it. It also means that
  // findChildren finds their widgets, which showControls has to leave out.
  Form2 = new TForm2(editor_.Form1, this);
  Form3 = new TForm3(readMapSettings(editor_.Settings), this);
  Form4 = new TForm4(this);
  // Saving, undoing and redoing work from the Show changes window too.
  Form4->addActions({N3, N7, N8});
  // Saving, undoing and redoing and the Route menu work from the map window too.
  Form3->addActions({N3, N7, N8});
  // createControls has filled routeActions_ by now. The map window gets the same action objects as
  // the menu bar, so captions, states and handlers are shared.
  Form3->addActions(routeActions_);
  controller_.connectMap(Form3->Map->handlers(), Form3->events);
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);

  // The menu bar as the engine lays it out, each command with its shortcuts.
  const std::vector<MenuCommand>& commands = menuCommands();
  commandActions_.assign(commands.size(), nullptr);
  for (const MenuBarEntry& entry : pennaril::menuBar()) {
    QMenu* menu = nullptr;
    if (entry.kind != MenuBarKind::Command) {
      menu = QMainWindow::menuBar()->addMenu(QString());
      menus_.push_back({entry.item, menu});
    }
    if (entry.item == &FormModel::N5) N5 = menu;
    if (entry.item == &FormModel::N6) N6 = menu;
    if (entry.item == &FormModel::N10) N10 = menu;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (entry.kind == MenuBarKind::Command && commands[i].item == entry.item) {
        commandActions_[i] = QMainWindow::menuBar()->addAction(QString());
      } else if (menu != nullptr && commands[i].menu == entry.item) {
        if (commands[i].separatorBefore && !menu->isEmpty()) menu->addSeparator();
        commandActions_[i] = menu->addAction(QString());
      }
    }
  }
  // A key that is the command's only in the list and on the map is shown
  // beside the caption but never registered: everywhere else it stays the
  // control's own (Ctrl+C in a value field copies the field's text).
  shownKeys_.assign(commands.size(), std::nullopt);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    QList<QKeySequence> keys;
    for (const Shortcut& shortcut : commands[i].shortcuts) {
      if (shortcut.listAndMapOnly) {
        if (!shownKeys_[i]) shownKeys_[i] = shortcut;
      } else {
        keys << keySequence(shortcut);
      }
    }
    commandActions_[i]->setShortcuts(keys);
    commandActions_[i]->setShortcutContext(Qt::WindowShortcut);
  }
  N1 = commandAction(&FormModel::N1);
  N2 = commandAction(&FormModel::N2);
  N3 = commandAction(&FormModel::N3);
  N4 = commandAction(&FormModel::N4);
  N7 = commandAction(&FormModel::N7);
  N8 = commandAction(&FormModel::N8);
  N9 = commandAction(&FormModel::N9);
  N21 = commandAction(&FormModel::N21);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].menu == &FormModel::N10) routeActions_.push_back(commandActions_[i]);
  }

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  ComboBox2 = editableBox(new QComboBox(client), 8, 8);
  ComboBox3 = static_cast<MissionComboBox*>(editableBox(new MissionComboBox(client), 167, 8));
  Button4 = button(client, 772, 8, 60, 21);

  GroupBox1 = place(new QGroupBox(client), 8, 35, 217, 241);
  ListBox1 = place(new CheckpointListBox(GroupBox1), 16, 24, 105, 201);
  // A caption wider than the list is never cut short: the list scrolls sideways.
  ListBox1->setTextElideMode(Qt::ElideNone);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Button1 = button(GroupBox1, 127, 24, 75, 25);
  Button2 = button(GroupBox1, 127, 55, 75, 25);
  // One control: the caption wraps inside it and a click anywhere on it works the box.
  // Two lines of the caption fit in any common desktop font, whose lines may
  // be up to 20 pixels apart; the box's middle stays where the design has it.
  CheckBox1 = place(new WrappingCheckBox(GroupBox1), 127, 122, 75, 40);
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
  valueFields_ = {LabeledEdit1, LabeledEdit2, LabeledEdit3, Edit1};

  Button5 = button(client, 8, 282, 75, 25);
  Button5->setText(QStringLiteral("Donate"));
  Label1 = new QLabel(QStringLiteral("Pennaril by Orvask"), client);
  Label1->adjustSize();
  Label1->move(kClientWidth - 8 - Label1->width(), 291);

  controls_ = {ComboBox2,    ComboBox3,    ListBox1,     Button1, Button2,   CheckBox1, Button3,
               LabeledEdit1, LabeledEdit2, LabeledEdit3, Edit1,   ComboBox1, Button4,   Button5};

  // The window takes the size of its client area and the menu bar, and keeps it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  centreOnScreen(this);
}

// Connects to signals that report the user's acts, such as activated and clicked, rather than
// every change of value. Each lambda captures its index by value, because the loop variable is
// gone when the signal arrives.
void TForm1::connectEvents() {
  for (std::size_t i = 0; i < commandActions_.size(); ++i) {
    connect(commandActions_[i], &QAction::triggered, this,
            [this, i] { controller_.menuCommand(i); });
  }
  const std::vector<ButtonCommand>& buttons = buttonCommands();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Whatever is not one of the first three counts as Button5, so a further button in
    // buttonCommands() needs its own case here.
    QPushButton* shown = buttons[i].button == &FormModel::Button1   ? Button1
                         : buttons[i].button == &FormModel::Button2 ? Button2
                         : buttons[i].button == &FormModel::Button3 ? Button3
                                                                    : Button5;
    connect(shown, &QPushButton::clicked, this, [this, i] { controller_.buttonClick(i); });
  }
  connect(Button4, &QPushButton::clicked, this, [this] { controller_.showAbout(); });
  connect(ComboBox3, &MissionComboBox::picked, this,
          [this](int index) { controller_.pickMission(index); });
  connect(ComboBox2, &QComboBox::activated, this, [this] { controller_.pickMode(); });
  connect(ComboBox1, &DropDownComboBox::dropDown, this, [this] { controller_.languageDropDown(); });
  connect(ComboBox1, &QComboBox::activated, this,
          [this](int index) { controller_.pickLanguage(index); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { controller_.clickCheckBox(); });
  connect(ListBox1, &CheckpointListBox::entryClicked, this,
          [this](int row) { controller_.clickEntry(row); });
  connect(ListBox1, &CheckpointListBox::entryDragged, this,
          [this](int entry, int row) { controller_.dragEntry(entry, row); });
  connect(ListBox1, &CheckpointListBox::menuAsked, this, &TForm1::listMenu);
  // Every control's keys pass the window's rules first.
  for (WindowControl control : tabOrder()) widgetOf(control)->installEventFilter(this);
  // A box and its text field are separate objects to Qt, and events can arrive at either, so both
  // are filtered; controlOf then gives the same control for both. The casts give the list a single
  // element type.
  for (QComboBox* box :
       {static_cast<QComboBox*>(ComboBox1), ComboBox2, static_cast<QComboBox*>(ComboBox3)}) {
    box->lineEdit()->installEventFilter(this);
  }
}

QWidget* TForm1::widgetOf(WindowControl control) const {
  // Stops the build when the number of controls and the enum drift apart. It cannot notice a wrong
  // order in controls_.
  static_assert(static_cast<std::size_t>(WindowControl::Button5) ==
                std::tuple_size_v<decltype(controls_)>);
  return control == WindowControl::None ? nullptr
                                        : controls_[static_cast<std::size_t>(control) - 1];
}

// Finds an action by the model member it shows. The result is null for an item that is no command,
// such as a menu.
QAction* TForm1::commandAction(MenuItemModel FormModel::*item) const {
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].item == item) return commandActions_[i];
  }
  return nullptr;
}

// The text field inside a box answers for its box, so callers need not tell them apart. A widget
// outside tabOrder() gives None, which eventFilter and focusedControl take as not theirs.
WindowControl TForm1::controlOf(const QObject* widget) const {
  for (WindowControl control : tabOrder()) {
    const QWidget* shown = widgetOf(control);
    if (shown == widget) return control;
    if (const auto* box = qobject_cast<const QComboBox*>(shown)) {
      if (box->lineEdit() == widget) return control;
    }
  }
  return WindowControl::None;
}

// Reads back just what the user can change: texts, choices, the selection and the check mark.
// Captions, hints, enabled states and the list's entries are not read, as the program alone sets
// them.
void TForm1::takeControls(FormModel& form) {
  takeBox(ComboBox1, form.ComboBox1);
  takeBox(ComboBox2, form.ComboBox2);
  takeBox(ComboBox3, form.ComboBox3);
  // The list may hold a current row that is not selected (the focus puts
  // one on the first entry); only a selected entry counts.
  const QListWidgetItem* current = ListBox1->currentItem();
  form.ListBox1.ItemIndex =
      current != nullptr && current->isSelected() ? ListBox1->currentRow() : -1;
  form.CheckBox1.Checked = CheckBox1->isChecked();
  const std::vector<ValueFieldWiring>& fields = valueFieldWiring();
  for (std::size_t i = 0; i < valueFields_.size(); ++i) {
    (form.*fields[i].model).Text = fromQString(valueFields_[i]->text());
  }
}

void TForm1::showTitle(const std::string& title) {
  setWindowTitle(toQString(title));
}

void TForm1::showControls(const FormModel& form) {
  // The program's own changes must not look like the user's to the handlers.
  // Only this window's controls: the windows it owns block their own, and
  // their views (the map's table and its headers) follow their models by signals.
  const QList<QWidget*> controls = findChildren<QWidget*>();
  // The blockers live until the method returns and then restore each widget's earlier blocking
  // state, so everything below is written in silence.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QWidget* control : controls) {
    if (control->window() == this) blockers.push_back(std::make_unique<QSignalBlocker>(control));
  }

  // Actions are not widgets and so stay unblocked. Their changed signal has to get through for
  // menus to follow a new caption or state, and setting either does not trigger the command.
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const MenuItemModel& item = form.*commands[i].item;
    QString text = toQString(item.Caption);
    // Named in the toolkit's language, as the registered keys are.
    if (shownKeys_[i]) text += QLatin1Char('\t') + shortcutText(*shownKeys_[i]);
    if (commandActions_[i]->text() != text) commandActions_[i]->setText(text);
    commandActions_[i]->setEnabled(item.Enabled);
  }
  for (const auto& [item, menu] : menus_) {
    menu->setTitle(toQString((form.*item).Caption));
    menu->setEnabled((form.*item).Enabled);
  }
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
  // Must come after showGroup for GroupBox4, which has just set the colour from that group's own
  // model.
  setTextColour(GroupBox4, form.GroupBox3.FontColor);  // takes its parent's font
  showButton(Button1, form.Button1);
  showButton(Button2, form.Button2);
  showButton(Button3, form.Button3);
  CheckBox1->setText(toQString(form.CheckBox1.Caption));
  CheckBox1->setEnabled(form.CheckBox1.Enabled);
  CheckBox1->setChecked(form.CheckBox1.Checked);

  // Only the program changes the list's entries: what it shows is known
  // without reading it back, and only the entries that changed are replaced.
  if (form.ListBox1.Items != listShown_) {
    const std::vector<std::string>& now = form.ListBox1.Items;
    // The change is one run of entries. With first 1, removed 1 and added 2, entry 1 is taken out,
    // the new entries 1 and 2 go in at its place, and the items before and after stay as they are.
    const EntriesChanged change = changedEntries(listShown_, now);
    QStringList added;
    for (std::size_t k = change.first; k < change.first + change.added; ++k) {
      added << toQString(now[k]);
    }
    ListBox1->replaceEntries(static_cast<int>(change.first), static_cast<int>(change.removed),
                             added);
    listShown_ = now;
  }
  // The index refers to the new entries, so it is set after they are in place. Current and
  // selected are separate states in Qt, so a negative index also needs the selection cleared, or a
  // highlight could remain.
  ListBox1->setCurrentRow(form.ListBox1.ItemIndex);
  if (form.ListBox1.ItemIndex < 0) ListBox1->clearSelection();

  const std::vector<ValueFieldWiring>& fields = valueFieldWiring();
  for (std::size_t i = 0; i < valueFields_.size(); ++i) {
    showEdit(valueFields_[i], form.*fields[i].model);
  }
}

// The recent files, each opening its file.
void TForm1::showRecentFiles(const std::vector<std::string>& captions) {
  // Clearing the menu deletes the actions it owns together with their connections, so old entries
  // cannot fire with an outdated index.
  N5->clear();
  for (std::size_t k = 0; k < captions.size(); ++k) {
    QAction* item = N5->addAction(toQString(captions[k]));
    const int index = static_cast<int>(k);
    connect(item, &QAction::triggered, this, [this, index] { controller_.openRecent(index); });
  }
}

// The toolkit's own words (Yes, No, Cancel, the file dialogs) in the
// language the language file names.
void TForm1::showToolkitLanguage(const std::string& locale) {
  // The old translator goes first, so that two languages are never installed together. The pointer
  // is reset because an empty locale or a failed load leaves the method without a new one, and the
  // toolkit then keeps its built-in texts.
  if (toolkitTexts_ != nullptr) {
    QCoreApplication::removeTranslator(toolkitTexts_);
    delete toolkitTexts_;
    toolkitTexts_ = nullptr;
  }
  if (locale.empty()) return;
  auto* texts = new QTranslator(this);
  // The search falls back from the full locale to its language, so de_AT can be served by a
  // qtbase_de file.
  if (texts->load(QLocale(toQString(locale)), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(texts);
    toolkitTexts_ = texts;
  } else {
    delete texts;
  }
}

// A hidden map is not kept up to date; openMap fills it afresh before it shows. The null test
// covers calls made before the constructor has created the window.
void TForm1::showMap(const Editor& editor) {
  if (Form3 != nullptr && Form3->isVisible()) Form3->showModel(editor);
}

void TForm1::openMap(const Editor& editor) {
  Form3->showModel(editor);
  if (Form3->isVisible()) {
    Form3->raise();
    Form3->activateWindow();
  } else {
    Form3->showBeside(*this);
  }
}

void TForm1::openAbout() {
  // Not modal: both windows stay usable; a visible About window comes to the front.
  if (Form2->isVisible()) {
    Form2->raise();
    Form2->activateWindow();
  } else {
    Form2->show();
  }
}

// The text is set before the window shows or comes forward, so it never appears with the previous
// text.
void TForm1::openChanges(const ChangesText& text) {
  Form4->showText(text);
  if (Form4->isVisible()) {
    Form4->raise();
    Form4->activateWindow();
  } else {
    Form4->showBeside(*this);
  }
}

bool TForm1::changesOpen() const {
  return Form4 != nullptr && Form4->isVisible();
}

// Writes the text whether or not the window is visible; changesOpen is there for a caller that
// wants to know first.
void TForm1::showChanges(const ChangesText& text) {
  Form4->showText(text);
}

void TForm1::closeOwnedWindows() {
  Form2->close();
  // close() sends a close event even to a hidden window, so these two are asked only while they
  // are visible.
  if (Form4->isVisible()) Form4->close();
  if (Form3->isVisible()) Form3->close();
}

// The focus is looked up in the whole application: while another window has it, or none does, the
// result is None.
WindowControl TForm1::focusedControl() const {
  const QWidget* focused = QApplication::focusWidget();
  return focused == nullptr ? WindowControl::None : controlOf(focused);
}

// A control in a disabled group counts as disabled too. isVisibleTo asks whether the control would
// show once this window does, so the answer also holds before the window is on screen.
bool TForm1::usable(WindowControl control) const {
  const QWidget* shown = widgetOf(control);
  return shown != nullptr && shown->isEnabled() && shown->isVisibleTo(this);
}

void TForm1::focus(WindowControl control, bool selectAll) {
  QWidget* shown = widgetOf(control);
  if (shown == nullptr) return;
  // A field given its focus back keeps its caret: only Tab's reason selects its text.
  shown->setFocus(selectAll ? Qt::TabFocusReason : Qt::OtherFocusReason);
  if (!selectAll) return;
  // The text is selected explicitly as well, because setFocus on a widget that already has the
  // focus sends it no focus event. Every box here is editable, so lineEdit() is not null.
  if (auto* edit = qobject_cast<QLineEdit*>(shown)) edit->selectAll();
  if (auto* box = qobject_cast<QComboBox*>(shown)) box->lineEdit()->selectAll();
}

void TForm1::openFile(const QString& path) {
  controller_.openFile(fromQString(path));
}

// Makes the same test as dropEvent, so a drag accepted here has a local file to open when it is
// dropped.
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
    // The first local file ends the loop; further files in the same drop are not opened.
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      openFile(url.toLocalFile());
      return;
    }
  }
}

// Returning true keeps the event from the widget; leaving the switch passes it on by way of the
// base class. The control is the box even when the event came to its text field.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const WindowControl control = controlOf(watched);
  if (control == WindowControl::None) return QMainWindow::eventFilter(watched, event);
  const int fieldIndex = valueFieldIndex(control);
  // For a control that is no value field the index is negative and this turns into a huge number,
  // so each case tests fieldIndex before it uses field.
  const auto field = static_cast<std::size_t>(fieldIndex);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto& key = *static_cast<QKeyEvent*>(event);
      if (controller_.keyDown(control, strokeOf(key), key.key())) return true;
      if (fieldIndex < 0) break;
      // Paste is caught here because the field would otherwise insert the clipboard itself,
      // without asking the controller.
      if (key.matches(QKeySequence::Paste)) {
        pasteIntoField(field);
        return true;
      }
      return keyPressInField(field, key);
    }
    case QEvent::KeyRelease:
      // The release is reported but not consumed. By then the field already holds whatever the key
      // press put into it.
      if (fieldIndex >= 0) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        controller_.keyUpInField(field, key.key(), key.isAutoRepeat());
      }
      break;
    case QEvent::Enter:
      if (control == WindowControl::ListBox1) controller_.pointerEntersList();
      break;
    case QEvent::FocusIn:
      if (fieldIndex >= 0) controller_.enterValueField();
      break;
    case QEvent::FocusOut: {
      // The focus leaves a box from the box or from its text field; a box's
      // own list taking it while open, or a move between the box and its
      // text field, is no leaving.
      const QWidget* box = widgetOf(control);
      const QWidget* now = QApplication::focusWidget();
      // Qt has already moved the focus when this event arrives, so now is the new holder. It is
      // null when the focus leaves the application, which counts as leaving the box.
      if (qobject_cast<const QComboBox*>(box) != nullptr &&
          static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
          (now == nullptr || (now != box && !box->isAncestorOf(now)))) {
        controller_.leaveBox(control);
      }
      break;
    }
    case QEvent::DragEnter:
      // Files dragged over a value field are handled as if over the window, or the field would
      // take their addresses as text. Other drags are left to the field until the drop.
      if (fieldIndex >= 0 && static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        return true;
      }
      break;
    case QEvent::Drop:
      if (fieldIndex < 0) break;
      if (static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
      }
      return dropIntoField(field, *static_cast<QDropEvent*>(event));
    case QEvent::ContextMenu:
      if (fieldIndex < 0) break;
      contextMenuInField(field, *static_cast<QContextMenuEvent*>(event));
      return true;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Qt calls this for Tab and Shift+Tab. The result is true even when the controller leaves the
// focus where it is, so that Qt does not move it by its own order.
bool TForm1::focusNextPrevChild(bool next) {
  KeyStroke tab;
  tab.key = WindowKey::Tab;
  tab.shift = !next;
  controller_.keyDown(focusedControl(), tab, next ? Qt::Key_Tab : Qt::Key_Backtab);
  return true;
}

bool TForm1::keyPressInField(std::size_t field, const QKeyEvent& event) {
  const std::optional<char16_t> typed = typedCharacter(event);
  if (!typed) return false;
  char16_t key = *typed;
  const QLineEdit* edit = valueFields_[field];
  const bool selection = edit->hasSelectedText();
  const auto start =
      static_cast<std::size_t>(selection ? edit->selectionStart() : edit->cursorPosition());
  const auto length = static_cast<std::size_t>(selection ? edit->selectionLength() : 0);
  controller_.typeInField(field, key, start, length);
  if (key == 0) return true;  // a refused character never reaches the field
  if (key == *typed) return false;
  // The engine took the key as another character (a point as the comma): that one goes in.
  valueFields_[field]->insert(QString(QChar(key)));
  return true;
}

void TForm1::insertIntoField(std::size_t field, const QString& text, int position, int replaced) {
  QLineEdit* edit = valueFields_[field];
  const QString taken = toQString(insertedValueText(fromQString(text)));
  const QString result = QString(edit->text()).replace(position, replaced, taken);
  if (controller_.insertIntoField(field, fromQString(result))) {
    edit->setCursorPosition(position + static_cast<int>(taken.size()));
  }
}

void TForm1::pasteIntoField(std::size_t field) {
  const QLineEdit* edit = valueFields_[field];
  const QString text = QApplication::clipboard()->text();
  if (edit->hasSelectedText()) {
    insertIntoField(field, text, edit->selectionStart(), edit->selectionLength());
  } else {
    insertIntoField(field, text, edit->cursorPosition(), 0);
  }
}

bool TForm1::dropIntoField(std::size_t field, QDropEvent& event) {
  QLineEdit* edit = valueFields_[field];
  if (!event.mimeData()->hasText() || !edit->isEnabled()) return false;
  // The text goes where the pointer is, not at the caret, and replaces nothing, even if part of
  // the field is selected.
  const int position = edit->cursorPositionAt(event.position().toPoint());
  event.acceptProposedAction();
  insertIntoField(field, event.mimeData()->text(), position, 0);
  return true;
}

// The field's own menu, with Paste under the entry rules; any other change
// it makes (Cut, Delete, Undo) is written as a key release would write it.
void TForm1::contextMenuInField(std::size_t field, const QContextMenuEvent& event) {
  QLineEdit* edit = valueFields_[field];
  QMenu* menu = edit->createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // The action is recognised by its object name, which stays the same in each language, unlike
    // its caption.
    if (action->objectName() == QStringLiteral("edit-paste")) {
      // Qt's own paste is disconnected first, or the text would go in twice, once past the entry
      // rules.
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, [this, field] { pasteIntoField(field); });
    }
  }
  const QString before = edit->text();
  bool pasted = false;
  // Capturing the local flag by reference works because exec() returns only when the menu has
  // closed, and the menu is deleted before the flag goes out of scope.
  connect(menu, &QMenu::triggered, this, [&pasted](QAction* action) {
    pasted = action->objectName() == QStringLiteral("edit-paste");
  });
  menu->exec(event.globalPos());
  delete menu;
  // A paste has already gone to the controller through pasteIntoField, so it is not reported
  // again. Commands that leave the text alone, such as Copy, are not reported either.
  if (!pasted && edit->text() != before) controller_.fieldEditedByMenu(field);
}

// The Route menu's commands that the engine offers in the list, with the
// captions and states the menu bar shows.
void TForm1::listMenu(int row, const QPoint& at) {
  // A row of -1, from the keyboard or from a click off the entries, leaves the selection as it is,
  // and the commands act on that.
  if (row >= 0) {
    controller_.clickEntry(row);
    // Refused (a box said why): the menu would act on another entry.
    if (editor_.Form1.ListBox1.ItemIndex != row) return;
  }
  QMenu menu(this);
  const std::vector<MenuCommand>& commands = menuCommands();
  for (const std::size_t i : listMenuCommands()) {
    if (commands[i].separatorBefore && !menu.isEmpty()) menu.addSeparator();
    // These are the menu bar's own actions, not copies. The local menu does not own them, so they
    // outlive it.
    menu.addAction(commandActions_[i]);
  }
  menu.exec(at);
}

// The controller decides whether the window may close; an ignored event keeps it open.
void TForm1::closeEvent(QCloseEvent* event) {
  if (controller_.close()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace pennaril
